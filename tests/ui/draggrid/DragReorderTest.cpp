/*
 * Plays touches on the editor's window and follows a drag from the long press that lifts an item,
 * through the pan that carries its copy, to the drop. Time moves when qvtest::advance is called,
 * so each stage of an animation can be inspected before and after it ends. The tests compare three
 * views of the same drag: the log of questions and notices, the layout's selected path and copy,
 * and the cells and model behind them. Further tests cover scrolling near the edges and the
 * setting up and taking down of the gestures.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/draggrid/DragGridTestSupport.h"

#include <algorithm>

using draggrid::EditorScreen;
using ui::IndexPath;

namespace {

// Lays out first so that pending attribute changes reach the cells. A path without a cell also
// gives false, so a false result alone does not prove that a cell is showing.
bool isHidden(EditorScreen& s, const IndexPath& p) {
    s.view->layoutIfNeeded();
    auto cell = s.view->cellForItemAtIndexPath(p);
    return cell && cell->isHidden();
}

// Cell requests depend on how often the view reloads, so they are dropped where just the order of
// the drag's own entries matters.
std::vector<std::string> withoutCells(const std::vector<std::string>& log) {
    std::vector<std::string> kept;
    for (const auto& line : log)
        if (line.rfind("cell ", 0) != 0) kept.push_back(line);
    return kept;
}

}  // namespace

TEST(DragReorderTest, ALongPressLiftsOnlyAnItemTheDataSourceLets) {
    struct Case {
        const char* name;
        gfx::Point point;  // window coordinates
        bool allowLift;
        std::vector<std::string> asked;
    };
    // The first item spans x 10 to 77.5 and the second starts at 87.5, which puts x 82 in the gap.
    // Where there is no item the data source is not even asked; a refusal leaves exactly one
    // question.
    const std::vector<Case> cases = {
        {"header", {160, 15}, true, {}},
        {"gap between items", {82, 62}, true, {}},
        {"refused item", {43.75, 62}, false, {"canMove {0, 0}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreen s(8, 3);
        s.editor->allowLift = c.allowLift;
        auto touch = s.window->touchDown(c.point);
        qvtest::advance(0.6);
        EXPECT_EQ(s.editor->log, c.asked);
        EXPECT_FALSE(s.layout->selectedItemIndexPath());
        EXPECT_FALSE(s.layout->currentView());
        for (const auto& cell : s.view->visibleCells()) EXPECT_FALSE(cell->isHidden());
        // Moving on after the failed lift must not start a pan, since no item is being carried.
        s.window->touchMove(touch, {c.point.x + 40, c.point.y + 40});
        EXPECT_FALSE(s.layout->panGestureRecognizer()->isActive());
        s.window->touchUp(touch);
        qvtest::advance(0.5);
        EXPECT_EQ(withoutCells(s.editor->log), c.asked);
    }
}

TEST(DragReorderTest, DraggingTheCopyMovesTheItemThroughTheDataSource) {
    EditorScreen s(8, 3);
    const gfx::Point start = s.centerOf({0, 0});
    auto touch = s.window->touchDown(start);
    qvtest::advance(0.6);

    // Lifted: a copy of the cell, grown, while the cell's own slot is empty.
    EXPECT_EQ(s.editor->log, (std::vector<std::string>{"canMove {0, 0}", "willBegin {0, 0}"}));
    EXPECT_EQ(s.layout->selectedItemIndexPath(), (IndexPath{0, 0}));
    ASSERT_TRUE(s.layout->currentView());
    // The growth is in the transform alone: the bounds keep the cell's size of 67.5 x 44, and the
    // centre stays at x 10 + 33.75 and y 30 + 10 + 22.
    EXPECT_EQ(s.layout->currentView()->bounds().size, (gfx::Size{67.5, 44}));
    EXPECT_EQ(s.layout->currentView()->transform(), gfx::AffineTransform::scale(1.1, 1.1));
    EXPECT_EQ(s.layout->currentView()->center(), (gfx::Point{43.75, 62}));
    // At first the copy holds two pictures, highlighted and plain; the former fades away during
    // the lift animation.
    EXPECT_EQ(s.layout->currentView()->subviews().size(), 2u);
    EXPECT_TRUE(isHidden(s, {0, 0}));
    qvtest::advance(0.3);
    EXPECT_EQ(s.editor->log.back(), "didBegin {0, 0}");
    EXPECT_EQ(s.layout->currentView()->subviews().size(), 1u);  // the highlighted picture has faded out

    // Over its own (empty) slot nothing is asked.
    s.window->touchMove(touch, {start.x + 15, start.y});
    ASSERT_TRUE(s.layout->panGestureRecognizer()->isActive());
    EXPECT_EQ(s.layout->currentView()->center(), (gfx::Point{58.75, 62}));
    EXPECT_EQ(s.editor->count("canMoveTo"), 0u);

    // Over the next item: asked, the model moves first, then the batch update shows it.
    s.editor->log.clear();
    s.window->touchMove(touch, s.centerOf({0, 1}));
    ASSERT_GE(s.editor->log.size(), 3u);
    EXPECT_EQ(s.editor->log[0], "canMoveTo {0, 0} {0, 1}");
    EXPECT_EQ(s.editor->log[1], "willMove {0, 0} {0, 1}");
    EXPECT_EQ(s.editor->log[2].rfind("cell ", 0), 0u);  // the update asks for the cells afterwards
    EXPECT_EQ(s.view->lastUpdateError(), "");
    EXPECT_EQ(s.layout->selectedItemIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(s.editor->sections[0][0], "频道1");
    EXPECT_EQ(s.editor->sections[0][1], "频道0");
    // The hidden state belongs to the item being dragged, so it moves along to {0, 1} and the slot
    // it left shows a cell again.
    EXPECT_TRUE(isHidden(s, {0, 1}));
    EXPECT_FALSE(isHidden(s, {0, 0}));
    // The notice that the move is done waits for the batch animation, so it comes last, after the
    // cell requests.
    qvtest::advance(0.3);
    EXPECT_EQ(s.editor->log.back(), "didMove {0, 0} {0, 1}");

    // A refused target changes nothing.
    s.editor->allowMoves = false;
    s.editor->log.clear();
    s.window->touchMove(touch, s.centerOf({0, 2}));
    // Comparing the whole log shows that the refusal also caused no move and no cell request.
    EXPECT_EQ(s.editor->log, (std::vector<std::string>{"canMoveTo {0, 1} {0, 2}"}));
    EXPECT_EQ(s.layout->selectedItemIndexPath(), (IndexPath{0, 1}));
    EXPECT_EQ(s.editor->sections[0][2], "频道2");

    // Dropping: the copy settles into the item's new slot, then the cell shows again.
    s.editor->log.clear();
    s.window->touchUp(touch);
    EXPECT_EQ(s.editor->log, (std::vector<std::string>{"willEnd {0, 1}"}));
    EXPECT_FALSE(s.layout->selectedItemIndexPath());
    // The press is switched off while the copy settles, which stops a second lift from starting
    // before this one has cleaned up.
    EXPECT_FALSE(s.layout->longPressGestureRecognizer()->isEnabled());
    // The copy was left over {0, 2}. Its centre takes the value of slot {0, 1}, 43.75 + 77.5 =
    // 121.25, at once, although the animation still has to run.
    EXPECT_EQ(s.layout->currentView()->center(), (gfx::Point{121.25, 62}));
    EXPECT_TRUE(s.layout->currentView()->transform().isIdentity());
    qvtest::advance(0.31);
    // The log was not cleared after the release, so both notices appear here, in order.
    EXPECT_EQ(withoutCells(s.editor->log), (std::vector<std::string>{"willEnd {0, 1}", "didEnd {0, 1}"}));
    EXPECT_FALSE(s.layout->currentView());
    EXPECT_TRUE(s.layout->longPressGestureRecognizer()->isEnabled());
    EXPECT_FALSE(isHidden(s, {0, 1}));
    EXPECT_EQ(s.titleAt({0, 1}), "频道0");
}

TEST(DragReorderTest, HoldingTheCopyInAnEdgeBandScrollsBeneathTheFinger) {
    EditorScreen s(8, 10, {0, 0, 320, 200});
    s.editor->allowMoves = false;  // keep the order; only the scrolling matters here
    s.view->setContentOffset({0, 12});
    s.window->layoutIfNeeded();
    const gfx::Point start = s.centerOf({0, 0});
    // Content y 62 less the offset of 12 is 50 in the window, exactly on the edge of the top band
    // and not yet within it.
    ASSERT_EQ(start, (gfx::Point{43.75, 50}));
    auto touch = s.window->touchDown(start);
    qvtest::advance(0.6);
    ASSERT_TRUE(s.layout->currentView());

    s.window->touchMove(touch, {43.75, 30});  // the copy's centre at 42 < 12 + 50
    const auto up = s.layout->displayLink();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userInfo().at(kKRTScrollingDirection), 1);
    // Samples are taken half a frame after each tick, so each pass of the loop sees one step of 5
    // points.
    qvtest::advance(ui::DisplayLink::kFrameDuration / 2);
    std::vector<double> offsets;
    std::vector<double> centers;
    for (int frame = 0; frame < 4; ++frame) {
        qvtest::advance(ui::DisplayLink::kFrameDuration);
        offsets.push_back(s.view->contentOffset().y);
        // The copy lives in content coordinates. Subtracting the offset gives its place on screen,
        // which has to stay constant while the content slides beneath it.
        centers.push_back(s.layout->currentView()->center().y - s.view->contentOffset().y);
    }
    EXPECT_EQ(offsets, (std::vector<double>{7, 2, 0, 0}));
    EXPECT_EQ(centers, (std::vector<double>{30, 30, 30, 30}));  // under the finger
    // The stored centre leaves out the finger's movement and takes in the scrolling: 62 - 12 = 50.
    // Adding the finger's -20 gives the visible centre of 30.
    EXPECT_EQ(s.layout->currentViewCenter(), (gfx::Point{43.75, 50}));

    s.window->touchMove(touch, {43.75, 25});  // same band: the running link goes on
    EXPECT_EQ(s.layout->displayLink(), up);

    // The view is 200 high with bands of 50, so 100 lies between them and 170 is past the lower
    // limit of 150.
    s.window->touchMove(touch, {43.75, 100});  // out of the bands
    EXPECT_FALSE(s.layout->displayLink());
    EXPECT_FALSE(up->isValid());

    s.window->touchMove(touch, {43.75, 170});  // the bottom band
    const auto down = s.layout->displayLink();
    ASSERT_TRUE(down);
    EXPECT_EQ(down->userInfo().at(kKRTScrollingDirection), 2);
    qvtest::advance(ui::DisplayLink::kFrameDuration);
    EXPECT_EQ(s.view->contentOffset().y, 5);

    // The application resigning active cancels the drag's pan, which stops the scrolling.
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(s.layout->displayLink());
    EXPECT_FALSE(down->isValid());
    EXPECT_FALSE(s.layout->panGestureRecognizer()->isActive());
    // Cancelling must leave the recogniser enabled, otherwise later drags could not start.
    EXPECT_TRUE(s.layout->panGestureRecognizer()->isEnabled());
    qvtest::advance(0.1);
    EXPECT_EQ(s.view->contentOffset().y, 5);

    // The finger is still down after the cancellation; lifting it ends the drag, and the end is
    // reported exactly once.
    s.window->touchUp(touch);
    qvtest::advance(0.31);
    EXPECT_FALSE(s.layout->currentView());
    EXPECT_EQ(s.editor->count("didEnd {0, 0}"), 1u);
}

TEST(DragReorderTest, TheGesturesLiveWithTheCollectionView) {
    auto view = ui::CollectionView::create({0, 0, 320, 480}, ui::CollectionViewFlowLayout::create());
    auto existing = ui::LongPressGestureRecognizer::create();
    // This recogniser is added before the layout is installed, because installing is the step that
    // makes the view's existing long presses wait for the layout's own to fail.
    view->addGestureRecognizer(existing);
    auto layout = KRTCollectionViewFlowLayout::create();
    EXPECT_EQ(layout->scrollingSpeed(), 300.0);
    EXPECT_EQ(layout->scrollingTriggerEdgeInsets(), (gfx::EdgeInsets{50, 50, 50, 50}));
    EXPECT_FALSE(layout->longPressGestureRecognizer());
    // The count is taken relative to this moment, so observers registered elsewhere do not disturb
    // the two comparisons below.
    const auto observers = fnd::NotificationCenter::defaultCenter().observerCount();

    view->setCollectionViewLayout(layout);
    const auto press = layout->longPressGestureRecognizer();
    const auto pan = layout->panGestureRecognizer();
    ASSERT_TRUE(press && pan);
    EXPECT_EQ(press->view(), view);
    EXPECT_EQ(pan->view(), view);
    const auto& required = existing->failureRequirements();
    ASSERT_EQ(required.size(), 1u);
    EXPECT_EQ(required[0].lock(), press);
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(), observers + 1);

    // Gesture delegate: the pan waits for a lifted item; only the pair recognises together.
    EXPECT_FALSE(layout->gestureRecognizerShouldBegin(*pan));
    EXPECT_TRUE(layout->gestureRecognizerShouldBegin(*press));
    EXPECT_TRUE(layout->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*press, *pan));
    EXPECT_TRUE(layout->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*pan, *press));
    EXPECT_FALSE(layout->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*press, *existing));
    EXPECT_FALSE(layout->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*view->panGestureRecognizer(), *pan));

    // A running link gives the exchange of layouts something to stop. Link and recognisers are
    // kept in local variables because the layout's own accessors are empty afterwards.
    layout->startAutoScroll(KRTScrollingDirection::Down);
    const auto link = layout->displayLink();
    ASSERT_TRUE(link);
    view->setCollectionViewLayout(ui::CollectionViewFlowLayout::create());
    EXPECT_FALSE(layout->longPressGestureRecognizer());
    EXPECT_FALSE(layout->panGestureRecognizer());
    EXPECT_FALSE(layout->displayLink());
    EXPECT_FALSE(link->isValid());
    EXPECT_FALSE(press->view());
    EXPECT_FALSE(press->delegate());
    const auto& left = view->gestureRecognizers();
    // The cast gives std::count a value of the list's element type; a count of 0 means that the
    // view has let the recogniser go.
    EXPECT_EQ(std::count(left.begin(), left.end(), std::static_pointer_cast<ui::GestureRecognizer>(press)), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), std::static_pointer_cast<ui::GestureRecognizer>(pan)), 0);
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(), observers);
}

// Writes a picture of a drag in progress and checks that the file was produced and is not empty;
// the pixels themselves are not compared.
TEST(DragReorderTest, RendersALiftedItem) {
    EditorScreen s(7, 4);
    auto touch = s.window->touchDown(s.centerOf({0, 2}));
    qvtest::advance(0.6);
    s.window->touchMove(touch, {200, 140});
    qvtest::advance(0.3);
    EXPECT_TRUE(ui::renderToPNG(s.window, qvtest::appHome() / "draggrid-lifted.png", 1));
    EXPECT_TRUE(std::filesystem::file_size(qvtest::appHome() / "draggrid-lifted.png") > 0);
    // The drag is finished before the screen goes away, leaving time for the copy to settle.
    s.window->touchUp(touch);
    qvtest::advance(0.31);
}
