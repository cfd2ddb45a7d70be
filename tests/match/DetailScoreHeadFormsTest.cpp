/*
 * Checks the layout and texts of the views that show a match's two sides, and which score head the
 * detail page picks. Most tests build one view alone and compare its frames in points; the last
 * one sets kind, title and match file on a page from the fixture and then lets
 * currentMatchPlayingState decide. Two tests set values on the shared AppConfig before they create
 * their view and leave them set, so a test that depends on such a value sets it itself.
 */
#include "match/LiveTextHeadV.h"
#include "match/LiveTextViewController.h"
#include "match/QVBifenHeadV.h"
#include "match/QVHeadNBALiveView.h"
#include "match/QVOverCell.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Button.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

using detailtest::DetailPageTest;

// Goes from the single line to the two sides and back on one head. Both forms exist together after
// the second build, so setting the texts of one has to empty the other.
TEST(QVBifenHeadVTest, TheTwoFormsAndTheirTexts) {
    auto head = QVBifenHeadV::create({0, 0, 320, 60});
    head->creatHeadTitleViewIsOneLabelType(true);
    EXPECT_TRUE(head->havingHeadSingleTitleView());
    EXPECT_FALSE(head->havingHeadMutableTitleView());
    head->setHeadTitleWithText("青山杯 决赛");
    EXPECT_EQ(head->headLabel->text(), "青山杯 决赛");

    // The page may later find the two sides: both forms stay, the line is emptied.
    head->creatHeadTitleViewIsOneLabelType(false);
    head->creatHeadTitleViewIsOneLabelType(false);  // built once
    EXPECT_TRUE(head->havingHeadSingleTitleView() && head->havingHeadMutableTitleView());
    // No text is given for the small line under the score, which then reads as empty.
    head->setHeadTitleWithLeftText("青山联", "白河队", "1 : 0", std::nullopt);
    EXPECT_EQ(head->headLabel->text(), "");
    EXPECT_EQ(head->leftLabel->text(), "青山联");
    EXPECT_EQ(head->midLabel->text(), "1 : 0");
    EXPECT_EQ(head->midSubLabel->text(), "");
    // On a 320-point head the sides are 120 points wide and the middle 80.
    EXPECT_EQ(head->leftLabel->frame(), (gfx::Rect{0, 0, 120, 60}));
    // The right side starts at 320 - 120 = 200. The middle column shares the height of 60 between
    // the score, 40, and the line under it, 20.
    EXPECT_EQ(head->rightLabel->frame(), (gfx::Rect{200, 0, 120, 60}));
    EXPECT_EQ(head->midLabel->frame(), (gfx::Rect{120, 0, 80, 40}));
    EXPECT_EQ(head->midSubLabel->frame(), (gfx::Rect{120, 40, 80, 20}));

    head->setHeadTitleWithText("改期");
    EXPECT_EQ(head->leftLabel->text(), "");
    EXPECT_EQ(head->midLabel->text(), "");
}

TEST(QVBifenHeadVTest, TheVideoButtonShowsOnlyWithVideoOn) {
    for (const bool video : {true, false}) {
        // Set before the head is made and its button built, so that both passes see their own
        // value.
        AppConfig::sharedManager().haveBarVideo = video;
        auto head = QVBifenHeadV::create({0, 0, 320, 60});
        head->creatHeadTitleViewIsOneLabelType(true);
        int taps = 0;
        head->setLiveTextChannel([&taps] { ++taps; });
        head->createMidBtn();
        EXPECT_EQ(head->headLabel->frame(), (gfx::Rect{0, 10, 320, 20}));
        ASSERT_TRUE(head->midChannelBtn);
        // The button is made in both passes; only its place in the head depends on the setting.
        EXPECT_EQ(head->midChannelBtn->superview() == head, video);
        // Centred across the head: (320 - 100) / 2 = 110.
        EXPECT_EQ(head->midChannelBtn->frame(), (gfx::Rect{110, 35, 100, 30}));
        EXPECT_EQ(head->midChannelBtn->titleForState(ui::ControlStates::Normal).value_or(""), "视频直播");
        // Sent to the button directly, so the channel action is checked even when the button is in
        // no view.
        head->midChannelBtn->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(taps, 1);
    }
}

TEST(QVOverCellTest, TheTwoSidesMirrorEachOther) {
    AppConfig::sharedManager().rowHeightOver = 50;
    const auto cell = ui::TableViewCell::create<QVOverCell>(ui::TableViewCellStyle::Default, "over");
    EXPECT_EQ(cell->frame().size.height, 50);
    EXPECT_EQ(cell->cellLeftIcon->frame(), (gfx::Rect{5, 15, 35, 20}));
    // Mirrored on a width of 320: 320 - 5 - 35 = 280. Down the row the icon is centred, (50 - 20)
    // / 2 = 15.
    EXPECT_EQ(cell->cellRightIcon->frame(), (gfx::Rect{280, 15, 35, 20}));
    // The left title ends as far from the left edge as the right title begins from the right edge.
    EXPECT_EQ(cell->cellLeftTitle->frame().origin.x + cell->cellLeftTitle->frame().size.width,
              320 - cell->cellRightTitle->frame().origin.x);
    EXPECT_EQ(cell->cellRightTitle->textAlignment(), gfx::TextAlignment::Right);
}

TEST(LiveTextViewControllerTest, TheScreenCarriesTheTextLiveHeadOnTop) {
    auto screen = ui::ViewController::create<LiveTextViewController>();
    const double width = screen->view()->bounds().size.width;
    EXPECT_EQ(screen->title(), "比分直播");
    ASSERT_TRUE(screen->headView);
    EXPECT_EQ(screen->headView->frame(), (gfx::Rect{0, 0, width, 140}));
    // Icons a quarter of the width less 20, 20 points from the top, mirrored on the right.
    const double icon = std::floor(width / 4) - 20;
    // With a width of 320, for example, the icon is 80 - 20 = 60 points and the right one starts
    // at 320 - 10 - 60 = 250.
    EXPECT_EQ(screen->headView->leftIcon->frame(), (gfx::Rect{10, 20, icon, icon}));
    EXPECT_EQ(screen->headView->rightIcon->frame(), (gfx::Rect{width - 10 - icon, 20, icon, icon}));
    EXPECT_EQ(screen->headView->leftTopBtn->frame().size, (gfx::Size{30, 30}));
}

// With text live the title decides: one naming two sides gets the basketball head, "青山杯 决赛" does
// not. Without it, and with the match file present, the video kind gets that head and the live
// kind does not. The timer starts in all four cases.
TEST_F(DetailPageTest, TheMatchStateChoosesTheScoreHeadAndStartsTheTimer) {
    struct Case {
        std::int32_t kind;
        bool textLive;
        const char* title;
        bool matchInfo;
        bool basketballHead;
    } cases[] = {
        {QVDetailViewController::kLive, true, "青山联 vs 白河队", false, true},
        {QVDetailViewController::kLive, true, "青山杯 决赛", false, false},
        {QVDetailViewController::kVideo, false, "青山联 vs 白河队", true, true},
        {QVDetailViewController::kLive, false, "青山联 vs 白河队", true, false},
    };
    for (const auto& c : cases) {
        // A new page for each case, so a head built for one case can't be found in the next.
        auto page = loadedPage(c.kind, "/zuqiu/2026-12-13/n1.htm");
        page->isTextLive = c.textLive;
        page->stitle = c.title;
        if (c.matchInfo) page->neiyeContentAddResult = detailtest::liveMatchFile();
        page->currentMatchPlayingState();
        EXPECT_EQ(page->headNBALiveView != nullptr, c.basketballHead) << c.title << " kind " << c.kind;
        EXPECT_TRUE(page->updateTimer && page->updateTimer->isValid());
        // The timer was still valid a line above, so it is stopped before the next case starts its
        // own.
        page->stopUpdateTimer();
    }
}

}  // namespace
