/*
 * Checks when a tap recognizer reports a tap and what the view underneath hears of the same touch.
 * Most tests compare a Stage's log, which mixes view calls and recognizer actions, after steps on
 * the window and the test clock. The cases cover cancelled, passed on and delayed touches, one
 * recognizer waiting for another, two fingers, weak targets and a hit view that refuses.
 */
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/platform/ui/gesture/GestureTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gesturetest::Stage;
using Log = std::vector<std::string>;

TEST(TapGesture, RecognisesOnLiftAndCancelsTheViewsTouch) {
    Stage stage;
    auto tap = ui::TapGestureRecognizer::create();
    stage.attach(tap, "tap");
    stage.window->tap(gfx::Point{50, 60});
    // The view receives a cancel in place of its touch end, and receives it after the tap's
    // action.
    EXPECT_EQ(stage.log, (Log{"view.began", "tap.ended", "view.cancelled"}));
    EXPECT_EQ(tap->state(), ui::GestureRecognizerState::Possible);  // reset once the touch is gone
    const gfx::Point at = tap->locationInView(stage.view);
    // The location survives the reset of the state.
    EXPECT_EQ(at, (gfx::Point{50, 60}));
}

TEST(TapGesture, WithoutCancellingTheViewGetsTheTouchUpAfterRecognition) {
    Stage stage;
    auto tap = ui::TapGestureRecognizer::create();
    tap->setCancelsTouchesInView(false);
    stage.attach(tap, "tap");
    stage.window->tap(gfx::Point{50, 60});
    EXPECT_EQ(stage.log, (Log{"view.began", "tap.ended", "view.ended"}));
}

TEST(TapGesture, DelaysTouchesBeganHoldsTheViewBackUntilFailure) {
    Stage stage;
    auto tap = ui::TapGestureRecognizer::create();
    tap->setDelaysTouchesBegan(true);
    stage.attach(tap, "tap");
    auto touch = stage.window->touchDown({10, 10});
    EXPECT_TRUE(stage.log.empty());
    stage.window->touchMove(touch, {40, 10});  // moved too far: the tap fails
    // The failure releases the held began first and then the move, so the view sees the touch in
    // its natural order.
    EXPECT_EQ(stage.log, (Log{"view.began", "view.moved"}));
    stage.window->touchUp(touch);
    EXPECT_EQ(stage.log, (Log{"view.began", "view.moved", "view.ended"}));
}

TEST(TapGesture, SingleTapWaitsForTheDoubleTapToFail) {
    Stage stage;
    auto single = ui::TapGestureRecognizer::create();
    auto doubleTap = ui::TapGestureRecognizer::create();
    doubleTap->setNumberOfTapsRequired(2);
    // Without this, single would end on the first lift and a double tap would report a single one
    // as well.
    single->requireGestureRecognizerToFail(doubleTap);
    stage.attach(single, "single");
    stage.attach(doubleTap, "double");

    stage.window->tap(gfx::Point{100, 100});
    EXPECT_EQ(stage.log, (Log{"view.began"}));  // touch-up held back, nothing recognised yet
    // 0.3 s is still inside the wait of 0.35 s; the 0.1 s added next makes 0.4 s and passes it.
    qvtest::advance(0.3);
    EXPECT_EQ(stage.log, (Log{"view.began"}));
    qvtest::advance(0.1);  // the double tap's 0.35 s ran out
    EXPECT_EQ(stage.log, (Log{"view.began", "single.ended", "view.cancelled"}));

    stage.log.clear();
    stage.window->tap(gfx::Point{100, 100});
    qvtest::advance(0.2);
    stage.window->tap(gfx::Point{102, 101});
    // The second tap comes 0.2 s later and about 2 points away, so it completes the double. The
    // view had begun two touches, hence the two cancels.
    EXPECT_EQ(stage.log, (Log{"view.began", "view.began", "double.ended", "view.cancelled", "view.cancelled"}));
    // Runs well past the wait, so a late single tap would show in the log.
    qvtest::advance(1.0);
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "single.ended"), 0);
    EXPECT_EQ(single->state(), ui::GestureRecognizerState::Possible);
    EXPECT_EQ(doubleTap->state(), ui::GestureRecognizerState::Possible);
}

TEST(TapGesture, TwoFingerTapNeedsBothFingers) {
    Stage stage;
    stage.view->setMultipleTouchEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->setNumberOfTouchesRequired(2);
    stage.attach(tap, "tap");
    stage.window->tap(gfx::Point{10, 10});
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "tap.ended"), 0);
    auto a = stage.window->touchDown({10, 10});
    auto b = stage.window->touchDown({50, 10});
    // The fingers may lift one after the other; the tap is reported once for the pair.
    stage.window->touchUp(a);
    stage.window->touchUp(b);
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "tap.ended"), 1);
}

TEST(TapGesture, TargetsAreWeakAndRemovable) {
    Stage stage;
    auto tap = ui::TapGestureRecognizer::create();
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    // The action is tied to the owner's lifetime: once reset() below frees it, taps no longer
    // reach the action, though the recognizer is still on the view.
    tap->addTarget(owner, [&](ui::GestureRecognizer&) { ++calls; });
    stage.view->addGestureRecognizer(tap);
    stage.window->tap(gfx::Point{10, 10});
    EXPECT_EQ(calls, 1);
    owner.reset();
    stage.window->tap(gfx::Point{100, 10});
    EXPECT_EQ(calls, 1);
    auto other = std::make_shared<int>(0);
    tap->addTarget(other, [&](ui::GestureRecognizer&) { ++calls; });
    // Targets are identified by address. other is still alive here, so the silence comes from the
    // removal and not from a lapsed owner.
    tap->removeTarget(other.get());
    stage.window->tap(gfx::Point{200, 10});
    EXPECT_EQ(calls, 1);
}

TEST(TapGesture, ARecogniserOnAnAncestorSeesTouchesOfDescendantsAndTheHitViewMayRefuse) {
    class Refusing : public ui::View {
    public:
        // Agrees to recognizers attached to this view and refuses those of other views, such as
        // the tap on the stage's view.
        bool gestureRecognizerShouldBegin(ui::GestureRecognizer& r) override { return r.view().get() == this; }
    };
    Stage stage;
    auto tap = ui::TapGestureRecognizer::create();
    stage.attach(tap, "tap");
    auto child = ui::View::create({0, 0, 50, 50});
    stage.view->addSubview(child);
    // The point hits child, yet the recognizer on its superview reports the tap.
    stage.window->tap(gfx::Point{10, 10});
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "tap.ended"), 1);
    auto refusing = ui::View::make<Refusing>({100, 100, 50, 50});
    stage.view->addSubview(refusing);
    // (110, 110) lies in refusing, which is asked even though the tap belongs to its ancestor, so
    // the count stays at 1.
    stage.window->tap(gfx::Point{110, 110});
    EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), "tap.ended"), 1);
}

}  // namespace
