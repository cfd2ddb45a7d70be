/*
 * Moves items by calling moveItemAtIndexPath, with no finger involved. A label carrying the item's
 * title flies from the source to the place the item will take, while a batch update moves the item
 * and a later clean-up removes the label and reloads the view. The tests stop time within these
 * stages to check where the label flies, what exists after each stage, and that a move which does
 * not happen leaves nothing behind. The last one destroys the screen between update and clean-up
 * to see who is still kept alive.
 */
#include "platform/ui/app/Device.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/draggrid/DragGridTestSupport.h"

#include <cmath>

using draggrid::EditorScreen;
using ui::IndexPath;

namespace {

// Tablet widths such as 250 / 6 have no exact binary value, so positions are compared with a small
// tolerance.
bool near(gfx::Point a, gfx::Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

}  // namespace

TEST(ProgrammaticMoveTest, TheLabelFliesToWhereTheItemWillBe) {
    struct Case {
        const char* name;
        int chosen;
        int others;
        double height;
        bool pad;
        IndexPath from;
        IndexPath to;
        gfx::Point target;
        double placeholderWidth;  // 0: no placeholder (destination outside section 0)
    };
    const double padItem = (320.0 - 70) / 6;
    // Grid targets follow from a pitch of 77.5 across and 54 down: {0, 4} opens row two at y 62 +
    // 54 = 116.
    const std::vector<Case> cases = {
        {"grid: after a full row, the next row", 4, 3, 480, false, {1, 0}, {0, 4}, {43.75, 116}, 67.5},
        {"grid: beside the last item", 5, 3, 480, false, {1, 0}, {0, 5}, {121.25, 116}, 67.5},
        {"grid: empty", 0, 3, 480, false, {1, 0}, {0, 0}, {43.75, 62}, 67.5},
        {"grid: empty, tablet", 0, 3, 480, true, {1, 0}, {0, 0}, {padItem / 2 + 10, 62}, padItem},
        {"list: after the last row", 4, 3, 480, false, {0, 1}, {1, 3}, {160, 298}, 0},
        {"list: the grid loses its lone last row", 5, 2, 480, false, {0, 2}, {1, 2}, {160, 254}, 0},
        {"list: last row off screen", 4, 10, 200, false, {0, 0}, {1, 10}, {160, 230}, 0},
        {"list: empty", 4, 0, 480, false, {0, 1}, {1, 0}, {160, 166}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is built, because the first layout already reads the column count.
        // Setting it in each pass keeps the tablet case from affecting the next one.
        ui::Device::currentDevice().setUserInterfaceIdiom(c.pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
        EditorScreen s(c.chosen, c.others, {0, 0, 320, c.height});
        const auto source = s.view->cellForItemAtIndexPath(c.from);
        ASSERT_TRUE(source);
        // Taken before the move, since the update can give the source cell another place or
        // another item.
        const gfx::Point from = source->center();
        const std::string title = s.titleAt(c.from);

        s.layout->moveItemAtIndexPath(c.from, c.to);
        const auto label = s.layout->currentLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(s.view->viewWithTag(KRTCollectionViewFlowLayout::kFlyingLabelTag), label);
        EXPECT_EQ(label->text(), title);
        // Right after the call the label's own centre is still at the source. The flight is read
        // from the presentation layer, which holds the position currently on screen.
        EXPECT_EQ(label->center(), from);
        const auto placeholder = s.layout->placeholdView();
        if (c.placeholderWidth > 0) {
            ASSERT_TRUE(placeholder);
            EXPECT_EQ(s.view->viewWithTag(KRTCollectionViewFlowLayout::kPlaceholderTag), placeholder);
            EXPECT_TRUE(near(placeholder->center(), c.target));
            EXPECT_NEAR(placeholder->bounds().width(), c.placeholderWidth, 1e-9);
            EXPECT_EQ(placeholder->bounds().height(), 44);
            EXPECT_EQ(placeholder->layer()->cornerRadius(), 5);
            EXPECT_EQ(placeholder->layer()->borderWidth(), 1);
        } else {
            EXPECT_FALSE(placeholder);
        }
        qvtest::advance(0.1);
        const gfx::Point halfway = label->layer()->presentationLayer()->position();
        EXPECT_FALSE(near(halfway, c.target));
        // A quarter of a second after the start, the label must have arrived.
        qvtest::advance(0.15);
        EXPECT_TRUE(near(label->layer()->presentationLayer()->position(), c.target))
            << label->layer()->presentationLayer()->position().x << ", " << label->layer()->presentationLayer()->position().y;
        qvtest::advance(0.5);
    }
}

TEST(ProgrammaticMoveTest, TheMoveUpdatesThenCleansUpAndReloads) {
    EditorScreen s(4, 3);
    s.layout->moveItemAtIndexPath({1, 0}, {0, 4});

    // The data source is asked and moves its model before the update; the destination stays
    // hidden under the arriving label.
    ASSERT_GE(s.editor->log.size(), 2u);
    EXPECT_EQ(s.editor->log[0], "canMoveTo {1, 0} {0, 4}");
    EXPECT_EQ(s.editor->log[1], "willMove {1, 0} {0, 4}");
    EXPECT_EQ(s.view->lastUpdateError(), "");
    EXPECT_EQ(s.layout->selectedItemIndexPath(), (IndexPath{0, 4}));
    EXPECT_EQ(s.layout->fromIndexPath(), (IndexPath{1, 0}));
    EXPECT_EQ(s.layout->toIndexPath(), (IndexPath{0, 4}));
    // The update leaves layout pending; without this call the cell at the new path might not exist
    // yet.
    s.view->layoutIfNeeded();
    ASSERT_TRUE(s.view->cellForItemAtIndexPath({0, 4}));
    EXPECT_TRUE(s.view->cellForItemAtIndexPath({0, 4})->isHidden());
    EXPECT_TRUE(ui::renderToPNG(s.window, qvtest::appHome() / "draggrid-move.png", 1));

    qvtest::advance(0.3);  // the batch update is over
    EXPECT_EQ(s.editor->log.back(), "didMove {1, 0} {0, 4}");
    // The end of the update clears the two paths, but the label and placeholder stay until the
    // clean-up, covering the hidden cell.
    EXPECT_FALSE(s.layout->fromIndexPath());
    EXPECT_FALSE(s.layout->toIndexPath());
    EXPECT_TRUE(s.layout->currentLabel());
    EXPECT_TRUE(s.layout->placeholdView());

    // Clearing the log here means that a "cell" entry found below can come from the clean-up's
    // reload alone.
    s.editor->log.clear();
    qvtest::advance(0.25);  // the clean-up
    EXPECT_FALSE(s.layout->currentLabel());
    EXPECT_FALSE(s.layout->placeholdView());
    EXPECT_FALSE(s.view->viewWithTag(KRTCollectionViewFlowLayout::kFlyingLabelTag));
    EXPECT_FALSE(s.view->viewWithTag(KRTCollectionViewFlowLayout::kPlaceholderTag));
    EXPECT_FALSE(s.layout->selectedItemIndexPath());
    EXPECT_GT(s.editor->count("cell "), 0u);  // reloaded
    s.view->layoutIfNeeded();
    EXPECT_EQ(s.titleAt({0, 4}), "推荐0");
    EXPECT_FALSE(s.view->cellForItemAtIndexPath({0, 4})->isHidden());
    EXPECT_EQ(s.titleAt({1, 0}), "推荐1");
}

TEST(ProgrammaticMoveTest, AMoveThatDoesNotHappenTakesBackItsLabelAndPlaceholder) {
    struct Case {
        const char* name;
        bool allowed;
        IndexPath from;
        IndexPath to;
        std::vector<std::string> asked;
    };
    // A refusal costs one question. A move onto itself is dropped without asking the data source.
    const std::vector<Case> cases = {
        {"refused by the data source", false, {1, 0}, {0, 4}, {"canMoveTo {1, 0} {0, 4}"}},
        {"onto itself", true, {0, 1}, {0, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreen s(4, 3);
        s.editor->allowMoves = c.allowed;
        // A copy of the model, so that the later comparison would notice a change made in place.
        const auto before = s.editor->sections;
        s.layout->moveItemAtIndexPath(c.from, c.to);
        EXPECT_EQ(s.editor->log, c.asked);
        // These checks run before time advances: an abandoned move has to take its views, paths
        // and highlight back within the call itself.
        EXPECT_FALSE(s.layout->currentLabel());
        EXPECT_FALSE(s.layout->placeholdView());
        EXPECT_FALSE(s.view->viewWithTag(KRTCollectionViewFlowLayout::kFlyingLabelTag));
        EXPECT_FALSE(s.view->viewWithTag(KRTCollectionViewFlowLayout::kPlaceholderTag));
        EXPECT_FALSE(s.layout->fromIndexPath());
        EXPECT_FALSE(s.layout->toIndexPath());
        EXPECT_FALSE(s.layout->selectedItemIndexPath());
        EXPECT_FALSE(s.view->cellForItemAtIndexPath(c.from)->isHighlighted());
        // One second is well past the update and the clean-up of a real move, so anything wrongly
        // scheduled would have shown up in the log by now.
        qvtest::advance(1.0);
        EXPECT_EQ(s.editor->log, c.asked);  // no update, no reload
        EXPECT_EQ(s.editor->sections, before);

        // A later move runs as usual.
        s.editor->allowMoves = true;
        // Shows that the abandoned move left no state that blocks the next one.
        s.layout->moveItemAtIndexPath({1, 0}, {0, 4});
        qvtest::advance(0.6);
        EXPECT_EQ(s.editor->sections[0].back(), "推荐0");
        EXPECT_FALSE(s.layout->currentLabel());
    }
}

TEST(ProgrammaticMoveTest, ThePendingCleanUpOutlivesTheScreenAndThenLetsGo) {
    // The unique_ptr allows the screen to be destroyed in the middle of the test, and the weak
    // pointers watch the layout and view without prolonging their lives.
    auto s = std::make_unique<EditorScreen>(4, 3);
    std::weak_ptr<KRTCollectionViewFlowLayout> layout = s->layout;
    std::weak_ptr<ui::CollectionView> view = s->view;
    s->layout->moveItemAtIndexPath({1, 0}, {0, 4});
    qvtest::advance(0.3);  // the update is over; the clean-up is scheduled
    s.reset();
    EXPECT_FALSE(view.lock());
    EXPECT_TRUE(layout.lock());  // kept by the scheduled clean-up
    // The clean-up now runs without a view to work on, and once it has run the last reference to
    // the layout is gone.
    qvtest::advance(0.25);
    EXPECT_FALSE(layout.lock());
}
