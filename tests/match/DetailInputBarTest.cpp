#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "comments/InputTextView.h"
#include "match/KRTMelangeMaster.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/DWBtnSelectView.h"
#include "ui/PopupMenuView.h"
#include "video/InCellVideoPlayerView.h"

namespace {

using detailtest::DetailPageTest;

class DetailInputBarTest : public DetailPageTest {
protected:
    // A 320 × 480 page whose one tab has the title given, with an input bar at its shown place.
    std::shared_ptr<QVDetailViewController> barPage(const std::string& title) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->matchID = "77";
        page->view()->setFrame({0, 0, 320, 480});
        page->switchBtn = DWBtnSelectView::create({0, 0, 320, 36});
        page->switchBtn->btnNameDataWithArr({title});
        page->switchBtn->btnSelectOrigionAtIndex(1);
        page->pullV = PullTableView::create({0, 36, 320, 300});
        page->inputBox = InputTextView::create({0, 480 - 44, 320, 44});
        page->view()->addSubview(page->inputBox);
        return page;
    }
};

TEST_F(DetailInputBarTest, AStripOnScreenTakesTheBarsPlaceOnEveryTab) {
    struct Case {
        const char* title;
        bool strip;
        bool barShown;
        bool followsKeyboard;
        double barTop;
        double tableHeight;
        double inset;
    } cases[] = {
        {"评论", false, true, true, 480 - 44, 480 - 44 - 36, 0},
        {"新闻", false, true, true, 480 - 44, 480 - 44 - 36, 0},
        {"数据", false, false, false, 480 - 44, 480 - 36, 0},
        // With the strip rolling the bar slides down out of sight and lets go of the keyboard.
        {"评论", true, false, false, 480, 480 - 36, 110},
        {"数据", true, false, false, 480, 480 - 36, 110},
    };
    for (const auto& c : cases) {
        const auto label = ::testing::Message() << c.title << (c.strip ? " with strip" : "");
        auto page = barPage(c.title);
        if (c.strip) page->lazyMelangeMaster();
        page->inputBox->addNotifition();
        if (c.title == std::string("数据")) page->inputBox->removeNotifition();
        page->scrollEndUpdateTable();
        qvtest::advance(0.4);
        EXPECT_EQ(!page->inputBox->isHidden(), c.barShown) << label;
        EXPECT_EQ(page->inputBox->followsKeyboard(), c.followsKeyboard) << label;
        EXPECT_EQ(page->inputBox->frame().origin.y, c.barTop) << label;
        EXPECT_EQ(page->pullV->frame().size.height, c.tableHeight) << label;
        EXPECT_EQ(page->pullV->contentInset().bottom, c.inset) << label;
        page->stopUpdateTimer();
    }
}

TEST_F(DetailInputBarTest, TheReplyItemShowsTheBarAndFollowsTheKeyboard) {
    auto page = barPage("评论");
    page->inputBox->setHidden(true);
    page->commentItemReply();
    EXPECT_FALSE(page->inputBox->isHidden());
    EXPECT_TRUE(page->inputBox->followsKeyboard());
}

TEST_F(DetailInputBarTest, TheBarLetsGoOfTheKeyboardAndTheMenuGoesWhenThePageGoes) {
    auto page = barPage("评论");
    page->inputBox->addNotifition();
    page->popView = PopupMenuView::create(gfx::Rect{0, 0, 100, 100});
    const std::weak_ptr<PopupMenuView> menu = page->popView;
    const auto bar = page->inputBox;
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    page.reset();
    qvtest::runUntil([&] { return weakPage.expired(); });
    ASSERT_TRUE(weakPage.expired());
    EXPECT_FALSE(bar->followsKeyboard());
    EXPECT_TRUE(menu.expired());
}

TEST_F(DetailInputBarTest, TheBarsParts) {
    auto bar = InputTextView::create({0, 100, 320, 44});
    ASSERT_TRUE(bar->textView && bar->placeHolderLabel && bar->voiceButton && bar->publishButton);
    EXPECT_EQ(bar->placeHolderLabel->superview(), bar->textView);
    bar->textView->setText("好球");
    EXPECT_EQ(bar->typedText(), "好球");
    // Back to the bottom of its superview, one bar high.
    auto holder = ui::View::create({0, 0, 320, 480});
    holder->addSubview(bar);
    bar->setFrame({0, 200, 320, 80});
    bar->resetInputTextFrame(0.25);
    qvtest::advance(0.3);
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 436, 320, 44}));
}

TEST_F(DetailInputBarTest, TheEditMenuAndTheGesturesAskThePage) {
    auto page = barPage("评论");
    for (const char* action : {"commentItemTop:", "commentItemCopy:", "commentItemShare:", "commentItemStamp:",
                               "commentItemSpeed:", "commentItemReply:", "commentItemReport:"}) {
        EXPECT_TRUE(page->canPerformAction(action)) << action;
    }
    EXPECT_FALSE(page->canPerformAction("copy:"));
    auto first = ui::TapGestureRecognizer::create();
    auto second = ui::TapGestureRecognizer::create();
    EXPECT_TRUE(page->responds(ui::GestureRecognizerDelegate::Op::GestureRecognizerShouldBegin));
    EXPECT_TRUE(page->gestureRecognizerShouldBegin(*first));
    EXPECT_TRUE(page->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*first, *second));
}

TEST_F(DetailInputBarTest, ThePlayerPausesWhenTheTableScrollsItOutOfSight) {
    auto page = barPage("评论");
    auto table = PullTableView::create({0, 36, 320, 400});
    table->setContentSize({320, 2000});
    // The player sits 500 to 660 pt down the table's content.
    auto row = ui::View::create({0, 450, 320, 300});
    table->addSubview(row);
    struct Case {
        double offset;
        bool plays;
    } cases[] = {{0, false}, {99, false}, {101, true}, {600, true}, {661, false}};
    for (const auto& c : cases) {
        page->player = InCellVideoPlayerView::create({0, 50, 320, 160});
        row->addSubview(page->player);
        page->player->setVideoURL("http://video.qv.quorvex.test/ad.mp4");
        table->setContentOffset({0, c.offset});
        page->scrollViewDidScroll(*table);
        EXPECT_EQ(page->player->isPlaying(), c.plays) << c.offset;
        page->player->removeFromSuperview();
    }
    // A paused player stays paused, and no player is nothing.
    page->player->pausePlay();
    page->player.reset();
    page->scrollViewDidScroll(*table);
}

TEST_F(DetailInputBarTest, AVideoBannerRowPausesWhenItLeavesTheScreen) {
    auto& config = AppConfig::sharedManager();
    config.bannerNewsZuqiuNeiye = std::make_shared<KRTBannerItem>();
    KRTBannerContent video;
    video.videoUrl = "http://video.qv.quorvex.test/ad.mp4";
    config.bannerNewsZuqiuNeiye->content = {KRTBannerContent{}, video};
    struct Case {
        std::int64_t option;
        long row;
        bool paused;
    } cases[] = {{8, 1, true}, {8, 0, false}, {2048, 1, false}};
    for (const auto& c : cases) {
        auto page = barPage("新闻");
        page->currentOpention = c.option;
        auto cell = QVInformationCommonTableViewCell::create();
        cell->player = InCellVideoPlayerView::create({0, 0, 180, 100});
        cell->contentView()->addSubview(cell->player);
        cell->player->setVideoURL(video.videoUrl);
        const auto player = cell->player;
        page->tableViewDidEndDisplayingCellForRowAtIndexPath(*page->pullV, *cell, ui::IndexPath::forRow(c.row, 0));
        EXPECT_EQ(!player->isPlaying(), c.paused) << c.option << " row " << c.row;
        // A paused player leaves the row.
        EXPECT_EQ(cell->player == nullptr, c.paused) << c.option << " row " << c.row;
    }
    config.bannerNewsZuqiuNeiye.reset();
}

}  // namespace
