/*
 * Checks the geometry, colours and rebuilding of a button bar that lays its titles out in one of
 * two ways: side by side in a holder, or in a scrolling row when there are many. A test adds a bar
 * through the fixture, sets its options, then passes the titles, which builds the buttons; frames
 * are read right afterwards. Buttons are addressed by tags starting at 1, and the optional more
 * button takes the tag after the last title. Later tests restyle the bar, add header labels to the
 * holder and switch from one layout to the other.
 */
#include "core/AppConfig.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/ui/btnselect/BarFixture.h"

namespace {

// Shared by the underline, the selected titles and, in the filled style, the whole highlight.
const gfx::Color kBlue = gfx::Color::rgb255(116, 181, 247);

// btnLength is in unscaled points while the rectangles include the scale: at half scale a
// btnLength of 80 gives buttons 40 wide.
struct FlatCase {
    const char* name;
    int count;
    bool more;
    float scale;
    float btnLength;
    gfx::Rect holder;
    gfx::Rect highlight;
    gfx::Rect lastButton;
};

// `row` is the visible frame of the scroll view, `content` the full size of its buttons.
struct RowCase {
    const char* name;
    ui::UserInterfaceIdiom idiom;
    double width;
    bool more;
    float btnLength;
    gfx::Rect row;
    gfx::Size content;
};

// Compares with a tolerance because the bar keeps its button length as a float, so thirds of 275
// do not match the double values exactly.
void expectNear(const gfx::Rect& actual, const gfx::Rect& expected, const char* name) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4) << name;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4) << name;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-4) << name;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-4) << name;
}

}  // namespace

using BtnSelectLayoutTest = BarTest;

TEST_F(BtnSelectLayoutTest, FlatLayoutSharesTheWidth) {
    // The more button takes 45 points from the right: 320 - 45 = 275, shared by three titles.
    const double third = 275.0 / 3;
    const FlatCase cases[] = {
        {"four", 4, false, 1, 80, {0, 0, 320, 36}, {0, 0, 80, 36}, {240, 0, 80, 36}},
        {"more", 3, true, 1, 275.0f / 3, {0, 0, 320, 36}, {0, 0, third, 36}, {2 * third, 0, third, 36}},
        {"half scale", 4, false, 0.5f, 80, {0, 0, 160, 18}, {0, 0, 40, 18}, {120, 0, 40, 18}},
    };
    for (const auto& c : cases) {
        addBar({0, 0, 320, 36});
        // The options come before the titles, because passing the titles is what creates and
        // places the buttons.
        bar->shouldShowMoreButton = c.more;
        bar->scale_x = c.scale;
        bar->scale_y = c.scale;
        bar->btnNameDataWithArr(titles(c.count));
        EXPECT_FLOAT_EQ(bar->btnLength, c.btnLength) << c.name;
        expectNear(bar->btnsBGV->frame(), c.holder, c.name);
        expectNear(bar->selcetBGV->frame(), c.highlight, c.name);
        const auto last = bar->getBtnIndex(c.count);
        ASSERT_TRUE(last) << c.name;
        expectNear(last->frame(), c.lastButton, c.name);
        const auto underline = bar->selcetBGV->viewWithTag(DWBtnSelectView::kUnderlineTag);
        ASSERT_TRUE(underline) << c.name;
        const double w = c.highlight.width();
        // The underline covers the middle 80 percent of the highlight: {8, 34, 64, 2} for a width
        // of 80. Its 2-point thickness is not scaled, so half scale gives {4, 16, 32, 2}.
        expectNear(underline->frame(), {0.1 * w, c.highlight.height() - 2, 0.8 * w, 2}, c.name);
        EXPECT_EQ(underline->backgroundColor(), kBlue) << c.name;
        // The highlight lies beneath the buttons.
        EXPECT_EQ(bar->btnsBGV->subviews().front().get(), bar->selcetBGV.get()) << c.name;
        EXPECT_EQ(bar->subviews().size(), 1u) << c.name;
        // With three titles the more button has tag 4; without it the lookup has to find nothing.
        const auto more = bar->btnsBGV->viewWithTag(c.count + 1);
        EXPECT_EQ(more != nullptr, c.more) << c.name;
        if (more) {
            // The button is centred in the free 45 points, 2.5 from each side. The strip ends
            // where they begin, at 275, and as the last subview it is drawn over the buttons.
            expectNear(more->frame(), {277.5, 0, 40, 36}, "more button");
            expectNear(bar->btnsBGV->subviews().back()->frame(), {270, 0, 5, 36}, "shadow strip");
        }
        // The window is shared by the cases, so the old bar has to go before the next one is
        // added.
        bar->removeFromSuperview();
    }
}

TEST_F(BtnSelectLayoutTest, TitlesFollowTheThemeAndSelectInBlue) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr(titles(2));
    const auto button = bar->getBtnIndex(2);
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Normal), gfx::Color::fromHex(0x000000));
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Selected), kBlue);
    // No rebuild happens from here on: the existing button must take over both the new theme and
    // the new selected colour.
    ASSERT_TRUE(ui::ThemeManager::sharedManager().setCurrentTheme("NIGHT"));
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Normal), gfx::Color::fromHex(0x999999));
    bar->setBtnSelectTitleColor(gfx::Color::red());
    EXPECT_EQ(button->titleColorForState(ui::ControlStates::Selected), gfx::Color::red());
}

TEST_F(BtnSelectLayoutTest, ScrollingLayoutShowsFiveOrTenButtons) {
    // A phone fits five buttons and a tablet ten: 320 / 5 = 64, 275 / 5 = 55 beside the more
    // button, 768 / 10 = 76.8. Twelve of them make the content 768, 660 and 921.6 wide.
    const RowCase cases[] = {
        {"phone", ui::UserInterfaceIdiom::Phone, 320, false, 64, {0, 0, 320, 36}, {768, 36}},
        {"phone with more", ui::UserInterfaceIdiom::Phone, 320, true, 55, {0, 0, 275, 36}, {660, 36}},
        {"tablet", ui::UserInterfaceIdiom::Pad, 768, false, 76.8f, {0, 0, 768, 36}, {921.6, 36}},
    };
    for (const auto& c : cases) {
        // Set before the titles are passed, since the kind of device decides how many buttons fit.
        ui::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        addBar({0, 0, c.width, 36});
        bar->shouldShowMoreButton = c.more;
        bar->btnNameDataInScrollVWithArr(titles(12));
        ASSERT_TRUE(bar->scrollV) << c.name;
        EXPECT_FLOAT_EQ(bar->btnLength, c.btnLength) << c.name;
        expectNear(bar->scrollV->frame(), c.row, c.name);
        // Twelve times a float length magnifies its rounding error, hence the wider tolerance.
        EXPECT_NEAR(bar->scrollV->contentSize().width, c.content.width, 1e-3) << c.name;
        EXPECT_EQ(bar->scrollV->contentSize().height, c.content.height) << c.name;
        const double length = c.btnLength;
        expectNear(bar->getBtnIndex(12)->frame(), {11 * length, 0, length, 36}, c.name);
        expectNear(bar->selcetBGV->frame(), {0, 0, length, 36}, c.name);
        EXPECT_EQ(bar->selcetBGV->superview().get(), bar->scrollV.get()) << c.name;
        EXPECT_FALSE(bar->scrollV->showsHorizontalScrollIndicator()) << c.name;
        EXPECT_FALSE(bar->scrollV->scrollsToTop()) << c.name;
        EXPECT_TRUE(bar->scrollV->clipsToBounds()) << c.name;
        // The cast picks the delegate base of the bar, whose address may differ from that of the
        // bar itself.
        EXPECT_EQ(bar->scrollV->delegate().get(), static_cast<ui::ScrollViewDelegate*>(bar.get())) << c.name;
        // The more button sits on the bar itself, above the row.
        const auto more = bar->viewWithTag(13);
        EXPECT_EQ(more != nullptr, c.more) << c.name;
        if (more) {
            EXPECT_EQ(more->superview().get(), bar.get()) << c.name;
            // 42.5 from the right edge is the same place as in the flat layout: 320 - 42.5 =
            // 277.5.
            expectNear(more->frame(), {c.width - 42.5, 0, 40, 36}, c.name);
        }
        EXPECT_EQ(bar->selectIndex, 1) << c.name;
        bar->removeFromSuperview();
    }
}

TEST_F(BtnSelectLayoutTest, FilledStyleAndARebuildThrowsAwayOutsideViews) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr(titles(3));
    // Added from outside, as a screen would do; changeStyle() finds the strip by its tag, so it
    // has to be in place before that call.
    auto strip = ui::View::create({0, 34, 320, 2});
    strip->setTag(DWBtnSelectView::kFilledStripTag);
    bar->addSubview(strip);
    bar->changeStyle();
    EXPECT_EQ(bar->btnsBGV->backgroundColor(), gfx::Color::white());
    EXPECT_EQ(strip->backgroundColor(), gfx::Color::rgb255(208, 230, 238));
    EXPECT_EQ(bar->selcetBGV->backgroundColor(), kBlue);
    EXPECT_EQ(bar->getBtnIndex(2)->titleColorForState(ui::ControlStates::Selected), gfx::Color::white());
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "filled.png", 1));

    // Kept so that the old holder can still be asked for its parent after the rebuild has replaced
    // it.
    const auto oldHolder = bar->btnsBGV;
    bar->reloadData();
    // A rebuild removes the caller's own views too; whoever needs them must add them again after
    // reloadData().
    EXPECT_FALSE(strip->superview());
    EXPECT_FALSE(oldHolder->superview());
    ASSERT_EQ(bar->subviews().size(), 1u);
    EXPECT_EQ(bar->subviews().front().get(), bar->btnsBGV.get());
}

TEST_F(BtnSelectLayoutTest, HeaderComponentsGoIntoTheHolder) {
    addBar({0, 0, 320.6, 52});
    // The titles come first because this call makes the holder that the header labels are put
    // into.
    bar->btnNameDataWithArr(titles(2));
    EXPECT_FALSE(bar->havingHeadSingleTitleView());
    bar->creatHeadTitleViewIsOneLabelType(true);
    ASSERT_TRUE(bar->havingHeadSingleTitleView());
    EXPECT_EQ(bar->headLabel->superview().get(), bar->btnsBGV.get());
    // The single label keeps the fractional width, unlike the four-label header below, which works
    // with 320.
    expectNear(bar->headLabel->frame(), {0, 0, 320.6, 52}, "single");
    EXPECT_EQ(bar->headLabel->text(), ":");
    EXPECT_EQ(bar->headLabel->textColor(), gfx::Color::rgb255(58, 58, 58));

    EXPECT_FALSE(bar->havingHeadMutableTitleView());
    bar->creatHeadTitleViewIsOneLabelType(false);
    ASSERT_TRUE(bar->havingHeadMutableTitleView());
    // The unit is an eighth of the whole-point width.
    expectNear(bar->leftLabel->frame(), {0, 0, 120, 52}, "left");
    expectNear(bar->rightLabel->frame(), {200, 0, 120, 52}, "right");
    expectNear(bar->midLabel->frame(), {120, 0, 80, 34}, "mid");
    expectNear(bar->midSubLabel->frame(), {120, 34, 80, 18}, "state");
    EXPECT_EQ(bar->midLabel->font().pointSize(), AppConfig::fontCustomWithSize(22).pointSize());
    EXPECT_TRUE(bar->midLabel->adjustsFontSizeToFitWidth());
    // The side label sits in a container of its own, one level below the holder.
    EXPECT_EQ(bar->leftLabel->superview()->superview().get(), bar->btnsBGV.get());

    // The two header styles exclude each other: filling one empties the labels of the other, in
    // both directions. A missing text becomes an empty string.
    bar->setHeadTitleWithLeftText("主队", std::nullopt, "2 : 1", "完场");
    EXPECT_EQ(bar->headLabel->text(), "");
    EXPECT_EQ(bar->leftLabel->text(), "主队");
    EXPECT_EQ(bar->rightLabel->text(), "");
    EXPECT_EQ(bar->midLabel->text(), "2 : 1");
    EXPECT_EQ(bar->midSubLabel->text(), "完场");
    ASSERT_TRUE(ui::renderToPNG(bar, qvtest::appHome() / "scoreboard.png", 2));
    bar->setHeadTitleWithText("积分榜");
    EXPECT_EQ(bar->headLabel->text(), "积分榜");
    EXPECT_EQ(bar->leftLabel->text(), "");
    EXPECT_EQ(bar->midSubLabel->text(), "");
}

TEST_F(BtnSelectLayoutTest, AFlatRebuildForgetsTheRowAndSelectsTheMarkedButton) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataInScrollVWithArr(titles(12));
    ASSERT_TRUE(bar->scrollV);
    // `index` counts from 0 while tags and selectIndex count from 1, so 2 marks button 3, at 2 x
    // 80 = 160.
    bar->index = 2;
    bar->btnNameDataWithArr(titles(4));
    EXPECT_FALSE(bar->scrollV);
    EXPECT_EQ(bar->selectIndex, 3);
    EXPECT_EQ(bar->currentTitle(), "T3");
    ASSERT_TRUE(bar->currentSelect);
    EXPECT_EQ(bar->currentSelect->tag(), 3);
    EXPECT_EQ(bar->selcetBGV->frame(), (gfx::Rect{160, 0, 80, 36}));

    // Every later call addresses the holder, not the removed row.
    const auto second = bar->getBtnIndex(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->superview().get(), bar->btnsBGV.get());
    bar->layout();
    EXPECT_EQ(second->frame(), (gfx::Rect{80, 0, 80, 36}));
    bar->setBtnSelectTitleColor(gfx::Color::red());
    EXPECT_EQ(second->titleColorForState(ui::ControlStates::Selected), gfx::Color::red());
    bar->reloadData();
    EXPECT_FALSE(bar->scrollV);
    EXPECT_EQ(bar->btnsBGV->superview().get(), bar.get());

    tapButton(3);
    // Button 3 is already selected, so tapping it reports nothing.
    EXPECT_TRUE(recorder->calls.empty());
    tapButton(1);
    // One tap on another button calls both delegate operations, the plain index first.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 1", "bar 1"}));
}

TEST_F(BtnSelectLayoutTest, RendersBothLayouts) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr({"篮球", "足球", "其他"});
    bar->btnSelectOrigionAtIndex(2);
    // Lets the highlight finish its slide so that the picture shows it under button 2.
    settle();
    auto row = DWBtnSelectView::create({0, 60, 320, 36});
    window->addSubview(row);
    row->shouldShowMoreButton = true;
    row->btnNameDataInScrollVWithArr({"推荐", "直播", "英超", "西甲", "意甲", "德甲", "法甲", "中超"});
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "bars.png", 2));
    EXPECT_TRUE(std::filesystem::file_size(qvtest::appHome() / "bars.png") > 0);
}
