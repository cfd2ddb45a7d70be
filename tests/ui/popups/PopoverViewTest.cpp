/*
 * Exercises a popup list that hangs from a point in a window: its frame arithmetic, its opening
 * and closing animations, its row marks and the index it reports when it goes away. A test creates
 * the popover, shows it inside a button that fills the window, and steps a simulated clock to
 * reach each animation phase. The fixture helper does this for the four-title list and collects
 * the reported indexes. Tests that close the popover lock its button into a strong pointer
 * beforehand, so they can still ask for its superview after the removal.
 */
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/ui/popups/PopupsTestSupport.h"
#include "ui/PopoverCell.h"
#include "ui/PopoverView.h"
#include "ui/QVLabel.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const std::vector<std::string> kSports{"全部", "篮球", "足球", "NBA"};

// One row of the frame table. The point's y becomes the top edge and its x the horizontal centre,
// unless a screen edge pushes the frame sideways.
struct FrameCase {
    const char* name;
    gfx::Point point;
    std::vector<std::string> titles;
    std::vector<std::string> images;
    gfx::Rect frame;
};

class PopoverViewTest : public PopupsTest {
protected:
    // Returns a popover whose opening has finished: the 0.3 s step covers the 0.2 s growth and the
    // 0.08 s settling. The callback captures the fixture, so the popover must not call back after
    // the test has ended.
    std::shared_ptr<PopoverView> showSports(std::int64_t defaultSelect) {
        auto popover = PopoverView::create({160, 64}, kSports, {}, defaultSelect, window);
        popover->setSelectRowAtIndex([this](std::int64_t index) { reported.push_back(index); });
        popover->show();
        qvtest::advance(0.3);
        window->layoutIfNeeded();
        return popover;
    }

    // Yields null when the row has no cell or its cell is of another class, so callers can assert
    // on the result.
    std::shared_ptr<PopoverCell> cellAt(PopoverView& popover, long row) {
        return std::dynamic_pointer_cast<PopoverCell>(
            popover.tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }

    // Repeats are kept, so a choice reported twice shows up as a second element.
    std::vector<std::int64_t> reported;
};

}  // namespace

TEST_F(PopoverViewTest, FrameFollowsTheTitlesAndStaysOnTheScreen) {
    // Height is 14 plus 44 a row: four titles give 190, two give 102, none gives 14. Four short
    // titles are 130 wide, so around x 160 they start at 95. At x 310 the right edge stops at 315,
    // giving 185, and at x 20 the left edge stops at 5. The 346-point case also ends at 315, which
    // puts its left edge at -31.
    const FrameCase cases[] = {
        {"four short titles", {160, 64}, kSports, {}, {95, 64, 130, 190}},
        {"near the right edge", {310, 64}, kSports, {}, {185, 64, 130, 190}},
        {"near the left edge", {20, 64}, kSports, {}, {5, 64, 130, 190}},
        {"with an image per title", {160, 64}, {"日排行", "周排行"}, {"a", "b"}, {77.5, 64, 165, 102}},
        {"a long title", {160, 0}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {}, {31, 0, 258, 58}},
        {"a title wider than the box", {160, 0}, {std::string(40, 'A')}, {}, {-31, 0, 346, 58}},
        {"no titles", {160, 10}, {}, {}, {117.5, 10, 85, 14}},
    };
    for (const auto& c : cases) {
        const auto popover = PopoverView::create(c.point, c.titles, c.images, 0, window);
        EXPECT_EQ(popover->frame(), c.frame) << c.name;
        // The table starts 14 points down and is 16 shorter than the popover, so 190 gives 174.
        // With no titles 14 - 16 is negative, and the height is held at 0.
        EXPECT_EQ(popover->tableView->frame(), (gfx::Rect{0, 14, c.frame.width(), std::max(0.0, c.frame.height() - 16)}))
            << c.name;
    }
}

TEST_F(PopoverViewTest, GrowsOutOfTheShowPointAndSettles) {
    const auto popover = PopoverView::create({150, 64}, kSports, {}, 1, window);
    popover->show();
    const auto button = popover->handerView.lock();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), window);
    EXPECT_EQ(popover->superview(), button);
    EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 320, 568}));
    // The scale is anchored at the show point: the frame starts at 85, so x 150 lies 65 points
    // into the 130. Anchor and position have to agree, or the settled frame would not start at x
    // 85.
    EXPECT_EQ(popover->layer()->anchorPoint(), (gfx::Point{65.0 / 130, 0}));
    EXPECT_EQ(popover->layer()->position(), (gfx::Point{150, 64}));
    const auto opening = ui::ViewAnimation::recordsFor(popover.get(), "transform");
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(std::get<gfx::AffineTransform>(opening[0].from), gfx::AffineTransform::scale(0.1, 0.1));
    EXPECT_EQ(std::get<gfx::AffineTransform>(opening[0].to), gfx::AffineTransform::scale(1.05, 1.05));
    EXPECT_EQ(opening[0].duration, 0.2);
    // Just past the 0.2 s growth, so the settling step has begun. The records keep the finished
    // animation at index 0.
    qvtest::advance(0.21);
    const auto settling = ui::ViewAnimation::recordsFor(popover.get(), "transform");
    ASSERT_EQ(settling.size(), 2u);
    EXPECT_EQ(settling[1].duration, 0.08);
    qvtest::advance(0.1);
    EXPECT_TRUE(popover->transform().isIdentity());
    EXPECT_EQ(popover->alpha(), 1);
    EXPECT_EQ(popover->frame(), (gfx::Rect{85, 64, 130, 190}));
    window->setBackgroundColor(gfx::Color::darkGray());  // the titles are white
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "popover.png", 1));
}

TEST_F(PopoverViewTest, RowsMarkOnlyTheCurrentChoice) {
    const auto popover = showSports(1);
    const auto table = popover->tableView;
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    // Four rows of 44 make 176, two points more than the table's own height of 174.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(3, 0)).maxY(), 176);
    for (long row = 0; row < 4; ++row) {
        const auto cell = cellAt(*popover, row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->cellTitle->text(), kSports[static_cast<std::size_t>(row)]);
        EXPECT_EQ(cell->cellCheckMark->isHidden(), row != 1) << row;
        // Ends 5 points before the right edge of the 130-point popover and is centred in the row:
        // (44 - 25) / 2 = 9.5.
        EXPECT_EQ(cell->cellCheckMark->frame(), (gfx::Rect{100, 9.5, 25, 25})) << row;
        EXPECT_EQ(cell->separatorInset(), (gfx::EdgeInsets{0, 1, 0, -2}));
    }
}

TEST_F(PopoverViewTest, ImageRowsCarryThePlatformCheckMark) {
    const auto popover = PopoverView::create({160, 64}, {"日排行", "周排行"}, {"a", "b"}, 0, window);
    popover->show();
    qvtest::advance(0.3);
    window->layoutIfNeeded();
    const auto first = popover->tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    const auto second = popover->tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->reuseIdentifier(), "cellNormal");
    EXPECT_EQ(first->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(second->accessoryType(), ui::TableViewCellAccessoryType::None);
    EXPECT_EQ(second->textLabel()->text(), "周排行");
}

TEST_F(PopoverViewTest, TappingARowReportsItAndShrinksAway) {
    const auto popover = showSports(0);
    const auto button = popover->handerView.lock();
    const gfx::Rect row = popover->tableView->rectForRowAtIndexPath(ui::IndexPath::forRow(2, 0));
    // Row 2 is centred at y 110 in the table, which becomes 188 in the window after adding the
    // table's 14 and the popover's 64.
    window->tap(popover->tableView->convertPointToView({row.midX(), row.midY()}, nullptr));
    EXPECT_EQ(reported, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(popover->currentSelect, 2);
    // The marks still show the old choice: currentSelect has moved to 2, but the visible cells are
    // not marked anew while the popover shrinks.
    EXPECT_FALSE(cellAt(*popover, 0)->cellCheckMark->isHidden());
    EXPECT_TRUE(cellAt(*popover, 2)->cellCheckMark->isHidden());
    EXPECT_FALSE(popover->tableView->indexPathForSelectedRow());
    const auto shrink = ui::ViewAnimation::recordsFor(popover.get(), "transform").back();
    EXPECT_EQ(std::get<gfx::AffineTransform>(shrink.to), gfx::AffineTransform::scale(0.3, 0.3));
    EXPECT_EQ(shrink.duration, 0.1);
    // Alpha already holds its end value, while the button stays in the window until the 0.1 s
    // shrink completes.
    EXPECT_EQ(popover->alpha(), 0);
    EXPECT_EQ(button->superview(), window);
    qvtest::advance(0.11);
    EXPECT_FALSE(button->superview());
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(PopoverViewTest, TappingOutsideReportsTheUnchangedChoice) {
    const auto popover = showSports(3);
    const auto button = popover->handerView.lock();
    // The popover covers x 95 to 225 and y 64 to 254, so this point lands on the button around it.
    window->tap(gfx::Point{300, 500});
    EXPECT_EQ(reported, (std::vector<std::int64_t>{3}));
    qvtest::advance(0.11);
    EXPECT_FALSE(button->superview());
    EXPECT_FALSE(popover->superview()->superview());
}

TEST_F(PopoverViewTest, DismissWithoutAnimationRemovesAtOnceAndADefaultOutsideTheRowsMarksNothing) {
    const auto popover = showSports(7);
    for (long row = 0; row < 4; ++row) EXPECT_TRUE(cellAt(*popover, row)->cellCheckMark->isHidden());
    const auto button = popover->handerView.lock();
    // No clock step follows, because without animation both the removal and the report happen
    // inside the call. The 7 is reported as given, not clamped to the four rows.
    popover->dismiss(false);
    EXPECT_FALSE(button->superview());
    EXPECT_EQ(reported, (std::vector<std::int64_t>{7}));
}

TEST_F(PopoverViewTest, ADragOutsideClosesIt) {
    const auto popover = showSports(1);
    const auto button = popover->handerView.lock();
    window->drag({20, 400}, {20, 300});
    // Every move of the drag is a pan event; the selection is reported once.
    EXPECT_EQ(reported, (std::vector<std::int64_t>{1}));
    qvtest::advance(0.2);
    EXPECT_FALSE(button->superview());
}
