/*
 * Checks the folded row, the unfolding grid and the tap reporting of the label bar, and the
 * wrapping of the grid on its own. The delegates here hand out views of known widths, so expected
 * frames follow by hand from those widths. Setting the delegate makes the bar load its row, so a
 * test fills in the source's widths before it calls makeBar. Simulated taps use window coordinates
 * and so include the bar's offset of 20 from the top. The source counts the views it makes, which
 * tells a fresh load from a mere move of existing buttons.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/KRTSelectionColumnLabel.h"
#include "ui/KRTSelectionLabelBar.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<ui::View> labelView(const std::string& text, double width, double height = 20) {
    auto label = ui::Label::create({0, 0, width, height});
    label->setText(text);
    label->setTextAlignment(gfx::TextAlignment::Center);
    return label;
}

// Lists the chosen labels in the row and all labels in the grid, as the screens do.
class LabelSource : public KRTSelectionLabelBarDelegate {
public:
    // One entry per label: the size is the item count, and each value is the width of the supplied
    // view, not of its button, which comes out 10 wider.
    std::vector<double> rowWidths;
    std::vector<double> gridWidths;
    long alignment = 0;
    // Row and grid requests add to the same count, so tests compare it before and after a call to
    // see how many labels were asked for again.
    int viewsMade = 0;
    std::vector<std::pair<KRTSelectionLabelBar*, long>> taps;

    long numberOfItemOnSelectionLabelBar(ui::View& asking) override {
        return static_cast<long>(widthsFor(asking).size());
    }
    std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View& asking, long index) override {
        ++viewsMade;
        // Row and grid ask through the same methods and both count from 0, so the type of the
        // asking view is what tells them apart.
        const bool grid = dynamic_cast<KRTSelectionColumnLabel*>(&asking) != nullptr;
        return labelView((grid ? "全部" : "标签") + std::to_string(index),
                         widthsFor(asking)[static_cast<std::size_t>(index)]);
    }
    long selectionLabelBarAlignmentForItemAtIndex(ui::View&, long) override { return alignment; }
    void selectionLabelBarDidClickedButtonAtIndex(KRTSelectionLabelBar& bar, long index) override {
        taps.emplace_back(&bar, index);
    }

private:
    const std::vector<double>& widthsFor(ui::View& asking) const {
        return dynamic_cast<KRTSelectionColumnLabel*>(&asking) ? gridWidths : rowWidths;
    }
};

// A grid owner that gives its own item heights.
class ColumnSource : public KRTSelectionColumnLabelDelegate {
public:
    std::vector<double> widths;
    // When empty, the grid falls back to the height of the supplied view, which is 30 for this
    // source.
    std::optional<double> itemHeight;
    std::vector<long> taps;

    long numberOfItemOnSelectionColumnLabel(KRTSelectionColumnLabel&) override {
        return static_cast<long>(widths.size());
    }
    std::shared_ptr<ui::View> selectionColumnLabelCellForItemAtIndex(KRTSelectionColumnLabel&, long index) override {
        return labelView("项" + std::to_string(index), widths[static_cast<std::size_t>(index)], 30);
    }
    std::optional<double> selectionColumnLabelHeightOfItemAtIndex(KRTSelectionColumnLabel&, long) override {
        return itemHeight;
    }
    void selectionColumnLabelDidClickedButtonAtIndex(KRTSelectionColumnLabel&, long index) override {
        taps.push_back(index);
    }
};

class SelectionLabelBarTest : public ManualClockTest {
protected:
    void SetUp() override {
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        window->makeKeyAndVisible();
    }

    // The delegate is set after the menu switch and loads the row at once; the forced layout then
    // makes the frames readable without waiting for a window pass. The window owns the bar as well
    // as the caller, so dropping the returned pointer does not release it.
    std::shared_ptr<KRTSelectionLabelBar> makeBar(double width, bool menu) {
        auto bar = KRTSelectionLabelBar::create({0, 20, width, 40});
        window->addSubview(bar);
        bar->setIsDisplayMenuButton(menu);
        bar->setDelegate(source);
        bar->layoutIfNeeded();
        return bar;
    }
    static std::shared_ptr<ui::View> rowButton(KRTSelectionLabelBar& bar, long index) {
        return bar.scrollView()->viewWithTag(KRTSelectionLabelBar::kRowTagBase + index);
    }
    // Asking for the grid makes and loads it on first use, so this lookup can itself cause
    // requests to the delegate.
    static std::shared_ptr<ui::View> gridButton(KRTSelectionLabelBar& bar, long index) {
        return bar.selectionColumnLabel()->viewWithTag(KRTSelectionColumnLabel::kItemTagBase + index);
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<LabelSource> source = std::make_shared<LabelSource>();
};

// The right-hand parts are placed from the bar's right edge: the button starts at 320 - 35 = 285
// and the shadow 15 before it, at 270. With the button shown, the row ends at 275, where the
// shadow ends. Without it, the row takes all 320, while the hidden parts keep their frames.
TEST_F(SelectionLabelBarTest, PlacesTheMoreButtonShadowAndRow) {
    source->rowWidths = {60, 80, 70};
    struct Case {
        bool menu;
        double rowWidth;
    };
    for (const Case c : {Case{true, 275}, Case{false, 320}}) {
        SCOPED_TRACE(c.menu);
        auto bar = makeBar(320, c.menu);
        EXPECT_EQ(bar->height, 40);
        EXPECT_EQ(bar->menuButton()->frame(), (gfx::Rect{285, 0, 25, 40}));
        EXPECT_EQ(bar->shadowImageView()->frame(), (gfx::Rect{270, 0, 5, 40}));
        EXPECT_EQ(bar->menuButton()->isHidden(), !c.menu);
        EXPECT_EQ(bar->shadowImageView()->isHidden(), !c.menu);
        EXPECT_EQ(bar->scrollView()->frame(), (gfx::Rect{0, 0, c.rowWidth, 40}));
        EXPECT_EQ(bar->scrollWidth(), c.rowWidth);
        EXPECT_EQ(bar->showMorePointX(), 285);
        EXPECT_EQ(bar->titleLabel()->frame(), (gfx::Rect{10, 0, 100, 40}));
        EXPECT_TRUE(bar->titleLabel()->isHidden());
        EXPECT_FALSE(bar->scrollView()->showsHorizontalScrollIndicator());
        EXPECT_FALSE(bar->scrollView()->scrollsToTop());
        // The window would otherwise keep the first bar when the second case adds its own.
        bar->removeFromSuperview();
    }
}

TEST_F(SelectionLabelBarTest, RowButtonsAreTenWiderAndSideBySide) {
    source->rowWidths = {60, 80, 70};
    auto bar = makeBar(320, true);
    const std::vector<gfx::Rect> expected = {{0, 0, 70, 40}, {70, 0, 90, 40}, {160, 0, 80, 40}};
    for (long i = 0; i < 3; ++i) {
        const auto button = rowButton(*bar, i);
        ASSERT_TRUE(button) << i;
        EXPECT_EQ(button->frame(), expected[static_cast<std::size_t>(i)]);
        ASSERT_EQ(button->subviews().size(), 4u);  // background, picture, title, the label
        // The supplied view lies on top of the button's other parts, so it must ignore touches or
        // it would take the tap meant for the button.
        EXPECT_FALSE(button->subviews().back()->isUserInteractionEnabled());
    }
    EXPECT_EQ(bar->scrollView()->contentSize(), (gfx::Size{240, 40}));
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "labelbar_folded.png", 1));

    // Later layout passes only move the buttons; loadBar asks the delegate again.
    const int made = source->viewsMade;
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    bar->layout();
    EXPECT_EQ(source->viewsMade, made);
    bar->loadBar();
    EXPECT_EQ(source->viewsMade, made + 3);
}

// The grid gets a height of 12 by hand to show that a layout with nothing to place leaves the
// frame alone. Unfolding still sets the flag, but the bar stays at 40 because an empty grid adds
// no height.
TEST_F(SelectionLabelBarTest, NoLabelsLeaveAnEmptyRowAndGrid) {
    auto bar = makeBar(320, true);
    EXPECT_EQ(bar->scrollView()->contentSize(), (gfx::Size{0, 40}));
    EXPECT_FALSE(rowButton(*bar, 0));
    const auto& grid = bar->selectionColumnLabel();
    grid->setFrame({0, 40, 320, 12});
    grid->layout();
    EXPECT_EQ(grid->frame().height(), 12);
    EXPECT_TRUE(grid->subviews().empty());
    bar->onMenuButtonClickAction(*bar->menuButton());
    EXPECT_TRUE(bar->isUnfoldMenuItems);
    EXPECT_EQ(bar->frame().height(), 40);
}

// Codes 0 and 2 move only x, to 0 and to 70 - 60 = 10. Code 1 centres both ways: (70 - 60) / 2 = 5
// and (40 - 20) / 2 = 10. Code 3 takes the button's size but keeps the origin (4, 6). Codes 4 and
// 7 leave the frame as supplied.
TEST_F(SelectionLabelBarTest, LabelAlignmentInsideItsButton) {
    struct Case {
        long code;
        gfx::Rect frame;
    };
    // The supplied view is 60 x 20 at (4, 6); its row button is 70 x 40.
    const Case cases[] = {
        {0, {0, 6, 60, 20}}, {1, {5, 10, 60, 20}}, {2, {10, 6, 60, 20}}, {3, {4, 6, 70, 40}}, {4, {4, 6, 60, 20}},
        {7, {4, 6, 60, 20}},
    };
    // The origin is not zero, so a kept coordinate can be told from a computed one. The item count
    // still comes from rowWidths, which therefore needs one entry.
    class Placed : public LabelSource {
    public:
        std::shared_ptr<ui::View> selectionLabelBarCellForItemAtIndex(ui::View&, long) override {
            return ui::View::create({4, 6, 60, 20});
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto placed = std::make_shared<Placed>();
        placed->rowWidths = {60};
        placed->alignment = c.code;
        auto bar = KRTSelectionLabelBar::create({0, 0, 320, 40});
        bar->setDelegate(placed);
        const auto button = rowButton(*bar, 0);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 70, 40}));
        EXPECT_EQ(button->subviews().back()->frame(), c.frame);
    }
}

// A row may be filled exactly: 100 + 100 = 200 still fits, and the third button wraps. Gaps of 5
// lie above, between and below the rows, so the second row starts at 5 + 25 + 5 = 35 and the grid
// ends at 35 + 25 + 5 = 65.
TEST_F(SelectionLabelBarTest, GridWrapsItemsIntoRows) {
    // Items 90, 90 and 50 wide (buttons 100, 100, 60) in a grid 200 wide, 25 high.
    auto grid = KRTSelectionColumnLabel::create({0, 0, 200, 0});
    auto columns = std::make_shared<ColumnSource>();
    columns->widths = {90, 90, 50};
    columns->itemHeight = 25;
    grid->setDelegate(columns);
    const std::vector<gfx::Rect> expected = {{0, 5, 100, 25}, {100, 5, 100, 25}, {0, 35, 60, 25}};
    for (long i = 0; i < 3; ++i) {
        const auto item = grid->viewWithTag(KRTSelectionColumnLabel::kItemTagBase + i);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->frame(), expected[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(grid->frame().height(), 65);

    // Without an item height the views keep their own (30); an item wider than the grid
    // stays on the first row.
    columns->widths = {250, 40};
    columns->itemHeight.reset();
    grid->reloadData();
    EXPECT_EQ(grid->subviews().size(), 2u);
    EXPECT_EQ(grid->viewWithTag(999)->frame(), (gfx::Rect{0, 5, 260, 30}));
    // The first button is already 260 wide, so this one wraps to 5 + 30 + 5 = 40, and the height
    // becomes 40 + 30 + 5 = 75.
    EXPECT_EQ(grid->viewWithTag(1000)->frame(), (gfx::Rect{0, 40, 50, 30}));
    EXPECT_EQ(grid->frame().height(), 75);
}

TEST_F(SelectionLabelBarTest, UnfoldAndFoldChangeHeightAndRunTheHandler) {
    window->setFrame({0, 0, 200, 480});
    source->rowWidths = {40, 40};
    source->gridWidths = {90, 90, 50};
    auto bar = makeBar(200, true);
    std::vector<double> heightsSeen;
    // The handler reads the height while it runs, so the values 105 and 40 show that it is called
    // after the bar has been resized.
    bar->setOnClickedMenuHandler(
        [&heightsSeen](KRTSelectionLabelBar& b) { heightsSeen.push_back(b.frame().height()); });

    bar->close();  // folded: nothing
    EXPECT_TRUE(heightsSeen.empty());

    window->tap(gfx::Point{200 - 35 + 12, 20 + 20});  // the more button
    EXPECT_TRUE(bar->isUnfoldMenuItems);
    EXPECT_TRUE(bar->menuButton()->isSelected());
    EXPECT_TRUE(bar->scrollView()->isHidden());
    EXPECT_FALSE(bar->titleLabel()->isHidden());
    EXPECT_FALSE(bar->selectionColumnLabel()->isHidden());
    // The supplied views are 20 high, yet the buttons are 25, so inside a bar the item height does
    // not come from the view. The grid starts below the 40 of the row, which makes the bar 40 + 65
    // = 105 high.
    EXPECT_EQ(bar->selectionColumnLabel()->frame(), (gfx::Rect{0, 40, 200, 65}));
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, 200, 105}));
    EXPECT_EQ(gridButton(*bar, 2)->frame(), (gfx::Rect{0, 35, 60, 25}));
    ASSERT_EQ(heightsSeen, (std::vector<double>{105}));
    ASSERT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "labelbar_unfolded.png", 1));

    bar->close();
    EXPECT_FALSE(bar->isUnfoldMenuItems);
    EXPECT_FALSE(bar->menuButton()->isSelected());
    EXPECT_FALSE(bar->scrollView()->isHidden());
    EXPECT_TRUE(bar->titleLabel()->isHidden());
    EXPECT_TRUE(bar->selectionColumnLabel()->isHidden());
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, 200, 40}));
    EXPECT_EQ(heightsSeen, (std::vector<double>{105, 40}));
    bar->close();
    EXPECT_EQ(heightsSeen.size(), 2u);
}

// Selection travels one way: a row tap also sets the grid's index, while a grid tap changes the
// grid's index and leaves the row's alone. Both reach the delegate through the same method, with
// the bar as the sender.
TEST_F(SelectionLabelBarTest, RowTapSelectsAndGridTapOnlyReports) {
    source->rowWidths = {60, 80, 70};
    source->gridWidths = {60, 80, 70, 50};
    auto bar = makeBar(320, true);

    window->tap(gfx::Point{160 + 40, 20 + 20});  // the third row label
    ASSERT_EQ(source->taps.size(), 1u);
    EXPECT_EQ(source->taps[0], std::make_pair(bar.get(), 2L));
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(bar->selectionColumnLabel()->selectedIndex(), 2);

    window->tap(gfx::Point{35, 40});  // the first row label
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(bar->selectionColumnLabel()->selectedIndex(), 0);

    bar->onMenuButtonClickAction(*bar->menuButton());
    const auto third = gridButton(*bar, 2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->frame(), (gfx::Rect{160, 5, 80, 25}));
    // The y adds up the bar's offset 20, the row's 40, the grid's top gap 5 and about half of the
    // 25-high button.
    window->tap(gfx::Point{160 + 40, 20 + 40 + 5 + 12});
    ASSERT_EQ(source->taps.size(), 3u);
    EXPECT_EQ(source->taps[2], std::make_pair(bar.get(), 2L));
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(bar->selectionColumnLabel()->selectedIndex(), 2);
    EXPECT_TRUE(bar->isUnfoldMenuItems);  // a grid tap does not fold the bar
}

TEST_F(SelectionLabelBarTest, DelegateIsWeakAndReplacingItReloads) {
    source->rowWidths = {60};
    auto bar = makeBar(320, false);
    bar->selectionColumnLabel();  // made (and loaded) on first use
    const int made = source->viewsMade;
    bar->setDelegate(source);  // the same delegate: no reload
    EXPECT_EQ(source->viewsMade, made);
    source->rowWidths = {50, 20};
    source->gridWidths = {90};
    bar->reloadData();  // the grid, then the row, ask again
    // Two row labels and one grid label make the three new requests.
    EXPECT_EQ(source->viewsMade, made + 3);
    EXPECT_EQ(bar->scrollView()->contentSize().width, 90);
    EXPECT_EQ(gridButton(*bar, 0)->frame().width(), 100);

    auto other = std::make_shared<LabelSource>();
    other->rowWidths = {30, 30};
    bar->setDelegate(other);
    EXPECT_EQ(bar->scrollView()->contentSize().width, 80);
    EXPECT_EQ(rowButton(*bar, 0)->frame().width(), 40);
    // This was the last owner of the second source, so the bar's weak reference expires, and the
    // next load treats the missing delegate as having no labels.
    other.reset();
    EXPECT_FALSE(bar->delegate());
    bar->loadBar();
    EXPECT_EQ(bar->scrollView()->contentSize().width, 0);
}

// The menu click brings the grid into use and the handler is set, so a part that held its bar
// strongly would show up here. The bar must leave the window first, since the window owns it too.
TEST_F(SelectionLabelBarTest, BarIsReleasedWithItsParts) {
    source->rowWidths = {60, 80};
    source->gridWidths = {60, 80};
    std::weak_ptr<KRTSelectionLabelBar> weak;
    {
        auto bar = makeBar(320, true);
        bar->setOnClickedMenuHandler([](KRTSelectionLabelBar&) {});
        bar->onMenuButtonClickAction(*bar->menuButton());
        weak = bar;
        bar->removeFromSuperview();
    }
    EXPECT_TRUE(weak.expired());
}

}  // namespace
