/*
 * Checks which view a point lands on and which touch events then reach that view. The hit-test
 * part calls hitTest directly on small trees without a window. The delivery part sends touches
 * through a window to views that record what they receive, covering transforms, the responder
 * chain, exclusive and multiple touch, ignored interaction and tap counts. Touch handles returned
 * by touchDown are passed back to touchMove and touchUp to continue the same finger.
 */
#include "platform/ui/app/Application.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using gfx::Point;
using ui::View;

// Records touches with their location in its own coordinates.
class TouchLog : public View {
public:
    std::vector<std::string> events;
    std::vector<Point> locations;
    void touchesBegan(const ui::TouchSet& t, const ui::Event&) override { note("began", t); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event&) override { note("moved", t); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event&) override { note("ended", t); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event&) override { note("cancelled", t); }

private:
    // Notes just the first touch of the set, in this view's own coordinates, so the tests can see
    // whether transforms were undone on the way in. The handlers do not call the base class, so a
    // logged touch goes no further up the responder chain.
    void note(const char* what, const ui::TouchSet& t) {
        events.push_back(what);
        locations.push_back(t.front()->locationInView(this));
    }
};

struct Rule {
    const char* name;
    // Applied to the target once it is in the tree, before the hit test.
    std::function<void(View&)> change;
    bool hit;
};

void PrintTo(const Rule& r, std::ostream* os) { *os << r.name; }

class HitTestRules : public ::testing::TestWithParam<Rule> {};

TEST_P(HitTestRules, DecideWhetherAViewTakesTouches) {
    auto root = View::create({0, 0, 100, 100});
    auto target = View::create({10, 10, 50, 50});
    root->addSubview(target);
    GetParam().change(*target);
    const auto hit = root->hitTest({20, 20}, nullptr);
    EXPECT_EQ(hit == target, GetParam().hit) << GetParam().name;
    // A target that refuses the point does not swallow it: root lies behind it and takes the hit.
    if (!GetParam().hit) {
        EXPECT_EQ(hit, root) << GetParam().name;
    }
}

// The two alpha rows fix the limit: 0.01 still takes touches and 0.009 does not. A clear
// background has no such effect, as what is drawn does not matter here.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTestRules,
    ::testing::Values(Rule{"plain", [](View&) {}, true}, Rule{"hidden", [](View& v) { v.setHidden(true); }, false},
                      Rule{"alpha 0.009", [](View& v) { v.setAlpha(0.009); }, false},
                      Rule{"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
                      Rule{"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, false},
                      Rule{"clear background", [](View& v) { v.setBackgroundColor(gfx::Color::clear()); }, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "alpha 0.009"
        // becomes "alpha_0_009".
        for (char& c : name) {
            // isalnum is undefined for negative values other than EOF, which a plain char can
            // hold, hence the cast.
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(HitTest, SubviewsFrontToBackAndNotOutsideTheParentsBounds) {
    auto root = View::create({0, 0, 100, 100});
    auto parent = View::create({0, 0, 50, 50});
    auto back = View::create({0, 0, 40, 40});
    auto front = View::create({20, 20, 40, 40});  // sticks out of parent on the right and bottom
    root->addSubview(parent);
    parent->addSubview(back);
    parent->addSubview(front);
    // Both children contain (30, 30); the one added last is in front and wins.
    EXPECT_EQ(root->hitTest({30, 30}, nullptr), front);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), back);
    // (55, 55) is inside front's frame but outside parent's bounds: not reached.
    EXPECT_EQ(root->hitTest({55, 55}, nullptr), root);
    EXPECT_EQ(root->hitTest({100, 50}, nullptr), nullptr);  // far edges are outside
    parent->setUserInteractionEnabled(false);               // a disabled parent shuts its subtree
    EXPECT_EQ(root->hitTest({30, 30}, nullptr), root);
}

TEST(HitTest, AnOverriddenPointInsideWidensTheArea) {
    class Wide : public View {
    public:
        // The bounds grow from 10 x 10 to (-20, -20, 50, 50). Root's (25, 25) is (-15, -15) in
        // this view, outside the bounds but inside the widened area.
        bool pointInside(Point p, const ui::Event*) const override { return bounds().insetBy(-20, -20).contains(p); }
    };
    auto root = View::create({0, 0, 100, 100});
    auto wide = View::make<Wide>({40, 40, 10, 10});
    root->addSubview(wide);
    EXPECT_EQ(root->hitTest({25, 25}, nullptr), wide);
}

TEST(TouchDelivery, ReachesAViewInsideAScaledRotatedAndClippedTree) {
    auto window = ui::Window::create({0, 0, 400, 400});
    auto clip = View::create({50, 50, 300, 300});
    clip->setClipsToBounds(true);
    auto scaled = View::create({50, 50, 100, 100});
    // Scaling is about the centre (100, 100) of the 100 x 100 frame, so the doubled box starts at
    // 0 in clip.
    scaled->setTransform(gfx::AffineTransform::scale(2, 2));  // frame (0, 0, 200, 200) in clip
    auto rotated = View::make<TouchLog>({0, 0, 50, 20});
    // The centre is (25, 10), and the turned box of 20 x 50 around it starts at (15, -15).
    rotated->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));  // frame (15, -15, 20, 50)
    window->addSubview(clip);
    clip->addSubview(scaled);
    scaled->addSubview(rotated);
    // rotated's point (40, 10) is at (25, 25) in scaled, (50, 50) in clip, (100, 100) in the window.
    const Point inWindow = rotated->convertPointToView(Point{40, 10}, nullptr);
    EXPECT_NEAR(inWindow.x, 100, 1e-9);
    EXPECT_NEAR(inWindow.y, 100, 1e-9);
    auto touch = window->touchDown(inWindow);
    // The finger goes down by 2 in the window. Undoing the doubling leaves (0, 1), and undoing the
    // quarter turn makes that (1, 0), so x goes from 40 to 41 and y stays at 10.
    window->touchMove(touch, {100, 102});
    window->touchUp(touch);
    EXPECT_EQ(rotated->events, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_NEAR(rotated->locations[0].x, 40, 1e-9);
    EXPECT_NEAR(rotated->locations[0].y, 10, 1e-9);
    // Moving 2 points down in the window is 1 point along -x in the quarter-turned, doubled view.
    EXPECT_NEAR(rotated->locations[1].x, 41, 1e-9);
    EXPECT_NEAR(rotated->locations[1].y, 10, 1e-9);
    // Outside the clipping parent nothing under it is hit, even where `scaled` draws.
    EXPECT_EQ(window->hitTest({360, 360}, nullptr), window);
}

TEST(TouchDelivery, UnhandledTouchesClimbTheResponderChain) {
    auto window = ui::Window::create({0, 0, 100, 100});
    auto parent = View::make<TouchLog>({0, 0, 100, 100});
    auto child = View::create({0, 0, 50, 50});
    window->addSubview(parent);
    parent->addSubview(child);
    // The tap hits child, a plain view with no handlers of its own, so the events show up in its
    // superview's log.
    window->tap(child);
    EXPECT_EQ(parent->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(child->nextResponder(), parent);
    EXPECT_EQ(parent->nextResponder(), window);

    // A controller managing the view takes its place in the chain.
    class Controller : public ui::Responder {};
    auto controller = std::make_shared<Controller>();
    // The controller is slipped in between child and its superview, so child no longer names
    // parent as the next responder.
    child->setOwningController(controller);
    EXPECT_EQ(child->nextResponder(), controller);
}

TEST(TouchDelivery, ExclusiveTouchAndMultipleTouch) {
    auto window = ui::Window::create({0, 0, 200, 100});
    auto left = View::make<TouchLog>({0, 0, 100, 100});
    auto right = View::make<TouchLog>({100, 0, 100, 100});
    window->addSubview(left);
    window->addSubview(right);

    left->setExclusiveTouch(true);
    auto a = window->touchDown({10, 10});
    auto b = window->touchDown({150, 10});  // shut out while the exclusive view is touched
    // Lifting the shut-out finger must not produce an event either, as the empty log of right
    // shows.
    window->touchUp(b);
    window->touchUp(a);
    EXPECT_EQ(left->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(right->events.empty());

    left->events.clear();
    auto c = window->touchDown({10, 10});
    auto d = window->touchDown({20, 20});  // a second finger on a view without multiple touch
    // The second finger leaves first, while the first is still down, and neither its start nor its
    // end is reported.
    window->touchUp(d);
    window->touchUp(c);
    EXPECT_EQ(left->events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(left->locations.front(), (Point{10, 10}));

    left->events.clear();
    // left is still exclusive here, which holds back touches on other views but not a second
    // finger on left itself.
    left->setMultipleTouchEnabled(true);
    auto e = window->touchDown({10, 10});
    auto f = window->touchDown({20, 20});
    window->touchUp(f);
    window->touchUp(e);
    EXPECT_EQ(left->events, (std::vector<std::string>{"began", "began", "ended", "ended"}));
}

TEST(TouchDelivery, NothingIsDeliveredWhileTheApplicationIgnoresInteraction) {
    auto window = ui::Window::create({0, 0, 100, 100});
    auto v = View::make<TouchLog>({0, 0, 100, 100});
    window->addSubview(v);
    // The application object is shared by the whole process, so the begin call needs its matching
    // end; otherwise later tests would get no touches.
    auto& app = ui::Application::sharedApplication();
    app.beginIgnoringInteractionEvents();
    // No touch object is made at all while interaction is ignored. The check is an EXPECT, so a
    // failure here still lets the test reach the end call.
    EXPECT_EQ(window->touchDown({10, 10}), nullptr);
    window->tap(Point{10, 10});
    app.endIgnoringInteractionEvents();
    EXPECT_TRUE(v->events.empty());
    window->tap(Point{10, 10});
    EXPECT_EQ(v->events, (std::vector<std::string>{"began", "ended"}));
}

TEST(TouchDelivery, TapCountGrowsForQuickNearbyTaps) {
    auto window = ui::Window::create({0, 0, 100, 100});
    std::vector<int> counts;
    class Counter : public View {
    public:
        // Has to be set before the first touch ends, because the handler uses it without checking
        // for null.
        std::vector<int>* counts = nullptr;
        void touchesEnded(const ui::TouchSet& t, const ui::Event&) override {
            counts->push_back(t.front()->tapCount());
        }
    };
    auto v = View::make<Counter>({0, 0, 100, 100});
    v->counts = &counts;
    window->addSubview(v);
    // The second tap comes 0.2 s later and 2 points away, so it counts as 2. The third is quick
    // enough but about 77 points off, and the fourth is in place but 0.5 s late, so both start
    // again at 1.
    window->tap(Point{10, 10});
    qvtest::advance(0.2);
    window->tap(Point{12, 10});
    qvtest::advance(0.2);
    window->tap(Point{60, 60});  // too far
    qvtest::advance(0.5);
    window->tap(Point{60, 60});  // too late
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

}  // namespace
