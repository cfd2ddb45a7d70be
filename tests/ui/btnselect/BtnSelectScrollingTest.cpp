/*
 * Checks how the scrolling row of a button bar moves: after a selection, after a drag, after its
 * buttons are widened and after a rotation. Most tests pass titles to a bar from the fixture,
 * select a button by its 1-based number, call settle() to let the animation finish and then read
 * the row's offset. A selection tries to leave a fixed number of buttons visible to the left of
 * the chosen one, limited by the two ends of the row.
 */
#include "core/AppConfig.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Device.h"
#include "tests/ui/btnselect/BarFixture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The steps run on one bar, so each selection starts from the offset the one before it left.
struct KeepInViewCase {
    const char* name;
    ui::UserInterfaceIdiom idiom;
    double width;
    int count;
    bool more;
    // (1-based selection, row offset after it), in order.
    std::vector<std::pair<long, double>> steps;
};

}  // namespace

using BtnSelectScrollingTest = BarTest;

TEST_F(BtnSelectScrollingTest, SelectionKeepsTheButtonInView) {
    // A phone leaves two buttons to the left, a tablet five. Button 8 on the phone: 7 x 64 - 2 x
    // 64 = 320. Button 12 would give 576 but stops at the end, 768 - 320 = 448; button 1 stops at
    // 0. Button 15 on the tablet: 14 x 76.8 - 5 x 76.8 = 691.2.
    const KeepInViewCase cases[] = {
        {"phone", ui::UserInterfaceIdiom::Phone, 320, 12, false, {{8, 320}, {12, 448}, {1, 0}, {3, 0}, {6, 192}}},
        {"phone with more", ui::UserInterfaceIdiom::Phone, 320, 12, true, {{12, 385}, {5, 110}}},
        {"tablet", ui::UserInterfaceIdiom::Pad, 768, 20, false, {{15, 691.2}, {20, 768}, {2, 0}}},
    };
    for (const auto& c : cases) {
        ui::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        addBar({0, 0, c.width, 36});
        bar->shouldShowMoreButton = c.more;
        bar->btnNameDataInScrollVWithArr(titles(c.count));
        for (const auto& [selection, offset] : c.steps) {
            bar->btnSelectOrigionAtIndex(selection);
            // The row scrolls with animation, so its offset is final only after this.
            settle();
            EXPECT_NEAR(bar->scrollV->contentOffset().x, offset, 1e-3) << c.name << " select " << selection;
            EXPECT_EQ(bar->scrollV->contentOffset().y, 0) << c.name;
        }
        bar->removeFromSuperview();
    }
}

TEST_F(BtnSelectScrollingTest, ARowThatFitsNeverScrolls) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataInScrollVWithArr(titles(4));
    EXPECT_EQ(bar->scrollV->contentSize().width, 256);
    // An offset no selection would produce: if the row scrolled at all, the 10 would be lost.
    bar->scrollV->setContentOffset({10, 0});
    for (const long selection : {4L, 2L, 1L}) {
        bar->btnSelectOrigionAtIndex(selection);
        settle();
        EXPECT_EQ(bar->scrollV->contentOffset().x, 10) << selection;
    }
}

TEST_F(BtnSelectScrollingTest, ADragSnapsToAButtonBoundary) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataInScrollVWithArr(titles(12));
    const auto row = bar->scrollV;
    row->beginDrag();
    row->dragTo({-150, 0});
    row->endDrag();
    settle();
    // The finger moved 150 points to the left; the row comes to rest at 2 x 64 = 128.
    EXPECT_EQ(row->contentOffset(), (gfx::Point{128, 0}));

    // A finger on the window: the row follows and rests on a boundary; no button is tapped.
    window->drag({300, 18}, {40, 18});
    settle();
    const double offset = row->contentOffset().x;
    EXPECT_GT(offset, 128) << offset;
    EXPECT_EQ(std::fmod(offset, 64.0), 0) << offset;
    EXPECT_TRUE(recorder->calls.empty());
    // Dragging moves the row only and leaves the selection where it was.
    EXPECT_EQ(bar->selectIndex, 1);
}

TEST_F(BtnSelectScrollingTest, ALiveBarSkipsOnlyItsFirstJump) {
    std::vector<std::string> names = titles(11);
    // This word as the first title is what makes the bar start with isFirstJump set.
    names.insert(names.begin(), "直播");
    addBar({0, 0, 320, 36});
    bar->btnNameDataInScrollVWithArr(names);
    EXPECT_TRUE(bar->isFirstJump);
    bar->btnSelectOrigionAtIndex(8);
    settle();
    // An ordinary bar would go to 320 here. The skip is used up by this selection, so the next one
    // scrolls as usual.
    EXPECT_EQ(bar->scrollV->contentOffset().x, 0);
    EXPECT_FALSE(bar->isFirstJump);
    bar->btnSelectOrigionAtIndex(12);
    settle();
    EXPECT_EQ(bar->scrollV->contentOffset().x, 448);

    // A bar from an interface file starts without the skip.
    auto placed = DWBtnSelectView::createFromNib({0, 40, 320, 36});
    window->addSubview(placed);
    EXPECT_FALSE(placed->isFirstJump);
    EXPECT_FLOAT_EQ(placed->duration, 0.3f);
    // The same titles do not turn the skip on here, so the very first selection already scrolls.
    placed->btnNameDataInScrollVWithArr(names);
    placed->btnSelectOrigionAtIndex(8);
    settle();
    EXPECT_EQ(placed->scrollV->contentOffset().x, 320);
}

TEST_F(BtnSelectScrollingTest, LayoutWidensButtonsToTheirTitles) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    AppConfig::sharedManager().setFontNormalSystem(gfx::Font::systemFont(14));
    addBar({0, 0, 320, 36});
    bar->btnNameDataInScrollVWithArr({"推荐", "英超联赛直播专区", "NBA", "评论"});
    // Remembered because layout() changes the button frames but must not move the highlight.
    const gfx::Rect highlight = bar->selcetBGV->frame();
    // A screen puts a comment count on the last button, then asks for the widths again.
    bar->getBtnIndex(4)->setTitle("评论(12345)", ui::ControlStates::Normal);
    bar->layout();
    // 8 CJK characters of 14 pt: 112; "评论(12345)": 2 x 14 + 7 x 7 = 77; the others keep 64.
    const std::vector<gfx::Rect> expected{{0, 0, 64, 36}, {64, 0, 112, 36}, {176, 0, 64, 36}, {240, 0, 77, 36}};
    for (long tag = 1; tag <= 4; ++tag) {
        EXPECT_EQ(bar->getBtnIndex(tag)->frame(), expected[static_cast<std::size_t>(tag - 1)]) << tag;
    }
    EXPECT_EQ(bar->scrollV->contentSize().width, 256);
    EXPECT_EQ(bar->selcetBGV->frame(), highlight);

    // A row without titles is left alone.
    bar->btnNameDataInScrollVWithArr({});
    bar->layout();
    EXPECT_EQ(bar->scrollV->subviews().size(), 1u);
}

TEST_F(BtnSelectScrollingTest, RotationResizesTheRowAndKeepsTheSelectionInView) {
    addBar({0, 0, 320, 36});
    bar->shouldShowMoreButton = true;
    bar->btnNameDataInScrollVWithArr(titles(12));
    bar->btnSelectOrigionAtIndex(8);
    settle();
    EXPECT_EQ(bar->scrollV->contentOffset().x, 275);  // 7 x 55 - 2 x 55

    bar->setFrame({0, 0, 568, 36});
    // Has to follow the new frame: it derives the row from the bar's present width, 568 - 45 =
    // 523, and the button length from that, 523 / 5 = 104.6.
    bar->didRototeToChangeScrollvContentSize();
    EXPECT_EQ(bar->scrollV->frame().width(), 523);
    EXPECT_FLOAT_EQ(bar->btnLength, 523.0f / 5);
    const gfx::Rect selected = bar->currentSelect->frame();
    EXPECT_DOUBLE_EQ(bar->scrollV->contentSize().width, selected.width() * 12);
    EXPECT_EQ(bar->scrollV->contentSize().height, selected.height());
    settle();
    // Button 8 again keeps two buttons to its left: 7 x 104.6 - 2 x 104.6 = 523, below the largest
    // possible offset of 1255.2 - 523 = 732.2.
    const double lead = selected.origin.x - 2 * double(bar->btnLength);
    const double expected = std::min(std::max(lead, 0.0), selected.width() * 12 - 523);
    EXPECT_NEAR(bar->scrollV->contentOffset().x, expected, 1e-3);
    // The more button follows the right edge.
    EXPECT_EQ(bar->viewWithTag(13)->frame().origin.x, 568 - 42.5);
}
