/*
 * Drives a scroll view with simulated touches, direct drag calls and a hand-moved clock, then
 * checks the offset it reaches and the order of its delegate calls. The fixture puts a 320 x 480
 * scroll view with 2000 points of content into a window, so the offset runs from 0 to 1520 until a
 * test changes the sizes or insets. A recording delegate logs each callback and can also step in,
 * by changing the target of a drag or by starting a scroll of its own. Decelerations and
 * animations move only when a test advances the clock, so each test advances far enough for the
 * motion to finish before it checks the resting place.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

// Records the delegate events in order (didScroll runs collapsed into one entry).
class Recorder : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    bool decelerate = false;
    gfx::Point velocity;
    gfx::Point target;
    // When set, replaces the proposed resting offset as the drag ends.
    std::optional<gfx::Point> overrideTarget;
    // Where the delegate scrolls, animated, as the drag ends (a strip snapping to a button).
    std::optional<gfx::Point> snapTo;
    int scrolls = 0;

    // The number of scroll steps depends on the touch steps and clock ticks, so runs are folded to
    // keep the expected lists stable. Only neighbours are folded: a didScroll after another event
    // gets a new entry, which is how dragging and decelerating show up separately.
    void add(const std::string& e) {
        if (e == "didScroll" && !events.empty() && events.back() == e) return;
        events.push_back(e);
    }
    void scrollViewDidScroll(ScrollView&) override {
        ++scrolls;
        add("didScroll");
    }
    void scrollViewWillBeginDragging(ScrollView& s) override {
        // The dragging flag has to be set before the delegate hears of the drag, and cleared
        // before it hears of the end.
        EXPECT_TRUE(s.isDragging());
        add("willBeginDragging");
    }
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView&, gfx::Point v, gfx::Point& t) override {
        // The proposed target is saved before it is overwritten through the reference, so tests
        // can still see what the scroll view projected by itself.
        velocity = v;
        target = t;
        if (overrideTarget) t = *overrideTarget;
        add("willEndDragging");
    }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView& s, bool d) override {
        EXPECT_FALSE(s.isDragging());
        decelerate = d;
        add(d ? "didEndDragging(decelerate)" : "didEndDragging");
        // Runs inside the callback, while the scroll view is still finishing the drag, so the new
        // animation competes with the deceleration that would follow.
        if (snapTo) s.setContentOffset(*snapTo, true);
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { add("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView& s) override {
        EXPECT_FALSE(s.isDecelerating());
        add("didEndDecelerating");
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("didEndScrollingAnimation"); }
    void scrollViewDidScrollToTop(ScrollView&) override { add("didScrollToTop"); }
};

class ScrollViewTest : public ManualClockTest {
protected:
    // The delegate is attached last, so the setup leaves no events in its log.
    void SetUp() override {
        window = Window::create({0, 0, 320, 480});
        scroll = ScrollView::create({0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        window->addSubview(scroll);
        delegate = std::make_shared<Recorder>();
        scroll->setDelegate(delegate);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> delegate;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ScrollViewTest, BoundsOriginIsTheContentOffset) {
    scroll->setContentOffset({0, 120});
    EXPECT_EQ(scroll->bounds().origin, (gfx::Point{0, 120}));
    EXPECT_EQ(delegate->events, (Events{"didScroll"}));
    scroll->setContentInset({64, 0, 49, 0});
    // Insets widen the range at both ends: the top one allows -64, and the bottom one allows 2000
    // + 49 - 480 = 1569.
    EXPECT_EQ(scroll->minimumContentOffset(), (gfx::Point{0, -64}));
    EXPECT_EQ(scroll->maximumContentOffset(), (gfx::Point{0, 2000 + 49 - 480}));
}

TEST_F(ScrollViewTest, SlowDragEndsWithoutDeceleration) {
    // The finger moves up 200 points and the offset grows by the same 200, with nothing lost to
    // the distance it takes to recognise the drag.
    window->drag({160, 400}, {160, 200}, 0.5, 10);
    EXPECT_EQ(delegate->events, (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_NEAR(scroll->contentOffset().y, 200, 1e-6);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isTracking());
}

TEST_F(ScrollViewTest, FlingDeceleratesByTheClockToTheProjectedTarget) {
    window->fling({160, 400}, {160, 300}, 0.1, 5);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_GT(delegate->velocity.y, 0);  // points per millisecond, content moving down the page
    // A speed that shrinks by the factor 0.998 each millisecond covers v * (0.998 + 0.998^2 + ...)
    // = v * 0.998 / 0.002, or 499 * v points. With v = 1 the target is 100 + 499 = 599. The end of
    // the content caps it at 2000 - 480 = 1520.
    const double projected = 100 + delegate->velocity.y * 0.998 / 0.002;
    EXPECT_NEAR(delegate->target.y, std::min(projected, 1520.0), 1e-6);
    advance(10);
    EXPECT_EQ(delegate->events, (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                                        "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
    EXPECT_NEAR(scroll->contentOffset().y, delegate->target.y, 1e-6);
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, TargetOffsetSetByTheDelegateIsWhereItStops) {
    delegate->overrideTarget = gfx::Point{0, 300};
    scroll->beginDrag();
    // The argument is the finger's movement since the drag began, so -100 moves the offset to
    // +100.
    scroll->dragTo({0, -100});
    scroll->endDrag({0, -1500});
    advance(10);
    EXPECT_NEAR(scroll->contentOffset().y, 300, 1e-6);
}

TEST_F(ScrollViewTest, PagingSnapsToTheNextPageOnAFlickAndTheNearestOtherwise) {
    scroll->setContentSize({320 * 4, 480});
    scroll->setPagingEnabled(true);
    struct Case {
        double drag;
        double fingerVelocity;
        // Pages are 320 wide. A drag of 100 is 0.31 of a page and falls back, while 200 is 0.63
        // and goes on. A flick overrules the distance: -1000 turns the page after only 100 points,
        // and +1000 goes back to page 0.
        double page;
    } cases[] = {{-100, -1000, 1}, {-100, 0, 0}, {-200, 0, 1}, {-100, 1000, 0}};
    for (const auto& c : cases) {
        // Each case has to start from page 0, since the one before may have ended on page 1.
        scroll->setContentOffset({0, 0});
        scroll->beginDrag();
        scroll->dragTo({c.drag, 0});
        scroll->endDrag({c.fingerVelocity, 0});
        advance(1);
        EXPECT_NEAR(scroll->contentOffset().x, c.page * 320, 1e-6) << c.drag << " " << c.fingerVelocity;
    }
}

TEST_F(ScrollViewTest, DragPastTheEdgeRubberBandsAndReturns) {
    scroll->beginDrag();
    scroll->dragTo({0, 100});
    // Past the edge the content follows at a reduced rate, here 50 points for a finger movement of
    // 100.
    EXPECT_NEAR(scroll->contentOffset().y, -50, 1e-6);
    scroll->endDrag({});
    // The finger had no speed, yet deceleration is reported because the view still has to travel
    // back to the edge.
    EXPECT_TRUE(delegate->decelerate);
    advance(1);
    EXPECT_NEAR(scroll->contentOffset().y, 0, 1e-6);
    scroll->setBounces(false);
    scroll->beginDrag();
    scroll->dragTo({0, 100});
    EXPECT_NEAR(scroll->contentOffset().y, 0, 1e-6);
}

// A delegate that scrolls, animated, as a fling's drag ends takes over from the deceleration: the
// view goes where the delegate sent it and ends its scroll animation, then stands still.
TEST_F(ScrollViewTest, AScrollTheDelegateStartsAsTheDragEndsTakesOverFromTheFling) {
    // The drag end still announces a deceleration. The scroll started in that callback replaces
    // it, so the expected list has no willBeginDecelerating or didEndDecelerating.
    delegate->snapTo = gfx::Point{0, 160};
    window->fling({160, 400}, {160, 300}, 0.1, 5);
    advance(10);
    EXPECT_EQ(delegate->events, (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                                        "didScroll", "didEndScrollingAnimation"}));
    EXPECT_NEAR(scroll->contentOffset().y, 160, 1e-6);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_FALSE(scroll->isScrollAnimating());
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithScrollingAnimation) {
    scroll->setContentOffset({0, 300}, true);
    EXPECT_TRUE(scroll->isScrollAnimating());
    advance(0.1);
    EXPECT_GT(scroll->contentOffset().y, 0);
    EXPECT_LT(scroll->contentOffset().y, 300);
    advance(0.3);
    EXPECT_EQ(delegate->events, (Events{"didScroll", "didEndScrollingAnimation"}));
    // Compared exactly, since the animation must end on the requested offset and not merely close
    // to it.
    EXPECT_EQ(scroll->contentOffset().y, 300);
    delegate->events.clear();
    scroll->setContentOffset({0, 300}, true);  // no move, no animation
    advance(1);
    EXPECT_TRUE(delegate->events.empty());
}

TEST_F(ScrollViewTest, StatusBarTapScrollsTheOnlyScrollsToTopView) {
    scroll->setContentOffset({0, 500});
    delegate->events.clear();
    // The tap is accepted only when a single view in the window wants it. A second view wants it
    // by default, so the tap is refused until that view opts out.
    EXPECT_TRUE(ScrollView::statusBarTapped(*window));
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(delegate->events.back(), "didScrollToTop");
    auto second = ScrollView::create({0, 0, 100, 100});
    window->addSubview(second);
    EXPECT_FALSE(ScrollView::statusBarTapped(*window));
    second->setScrollsToTop(false);
    EXPECT_TRUE(ScrollView::statusBarTapped(*window));
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScrollUnlessAlwaysBounce) {
    scroll->setContentSize({320, 300});
    window->drag({160, 400}, {160, 200});
    // 300 points of content in a 480 point view leave nothing to scroll, so the drag does not even
    // begin.
    EXPECT_TRUE(delegate->events.empty());
    scroll->setAlwaysBounceVertical(true);
    window->drag({160, 400}, {160, 200});
    EXPECT_EQ(delegate->events.front(), "willBeginDragging");
}

TEST_F(ScrollViewTest, ZoomScalesTheDelegatesView) {
    class ZoomDelegate : public ScrollViewDelegate {
    public:
        std::shared_ptr<View> content = View::create({0, 0, 320, 480});
        int zooms = 0;
        std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return content; }
        void scrollViewDidZoom(ScrollView&) override { ++zooms; }
    };
    auto zd = std::make_shared<ZoomDelegate>();
    scroll->addSubview(zd->content);
    scroll->setDelegate(zd);
    scroll->setMaximumZoomScale(3);
    // The value is clamped to the maximum of 3, so that maximum has to be raised first. Content
    // size and view frame then become 320 * 3 by 480 * 3, replacing the old content height of
    // 2000.
    scroll->setZoomScale(5);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{960, 1440}));
    EXPECT_EQ(zd->content->frame(), (gfx::Rect{0, 0, 960, 1440}));
    EXPECT_EQ(zd->zooms, 1);
    EXPECT_NE(scroll->pinchGestureRecognizer(), nullptr);
}
