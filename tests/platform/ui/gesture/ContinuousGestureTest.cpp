/*
 * Drives pan, long press, swipe and pinch recognizers with simulated touches and checks the
 * actions they send and the values they report. A Stage supplies a window and a logging view;
 * recognizers attached to it write to the same log as the view, so one list gives the order
 * between gesture actions and touch calls. Time moves through the test clock or the durations
 * passed to the window's helpers, and velocities follow from it. Tests that need translations or
 * scales add a target of their own and collect them during the gesture.
 */
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/gesture/PinchGestureRecognizer.h"
#include "platform/ui/gesture/SwipeGestureRecognizer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/platform/ui/gesture/GestureTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gesturetest::Stage;
using gfx::Point;
using Log = std::vector<std::string>;

// Compares whole entries, so the recognizer's name has to match as well as its state.
long count(const Log& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry); }

TEST(PanGesture, TranslationAndVelocityFollowTheClock) {
    Stage stage;
    auto pan = ui::PanGestureRecognizer::create();
    std::vector<Point> translations;
    std::vector<Point> velocities;
    // Runs once for each action, so the drag below fills both vectors with one entry for began,
    // nine for changed and one for ended.
    pan->addTarget([&](ui::GestureRecognizer& r) {
        auto& p = static_cast<ui::PanGestureRecognizer&>(r);
        translations.push_back(p.translationInView(stage.view));
        velocities.push_back(p.velocityInView(stage.view));
    });
    stage.attach(pan, "pan");
    // 100 points to the right over 0.5 s in 10 moves, then a still hold before lifting.
    stage.window->drag({50, 50}, {150, 50}, 0.5, 10);
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(stage.log.front(), "view.began");
    EXPECT_EQ(stage.log[1], "pan.began");  // after 10 points of movement
    EXPECT_EQ(stage.log[2], "view.cancelled");
    // The first of the ten moves is used up by began, which leaves nine.
    EXPECT_EQ(count(stage.log, "pan.changed"), 9);
    EXPECT_EQ(stage.log.back(), "pan.ended");
    // The translation includes the distance covered before recognition: it is 10 at began, not 0.
    EXPECT_NEAR(translations[0].x, 10, 1e-9);
    EXPECT_NEAR(translations.back().x, 100, 1e-9);
    EXPECT_NEAR(translations.back().y, 0, 1e-9);
    // Index 5 belongs to the sixth move, in the steady part of the drag: 10 / 0.05 = 200.
    EXPECT_NEAR(velocities[5].x, 200, 1e-6);    // 10 points every 0.05 s
    EXPECT_NEAR(velocities.back().x, 0, 1e-6);  // the finger stood still for 0.1 s

    translations.clear();
    velocities.clear();
    // Unlike the drag above, the finger lifts while still moving, so the last velocity is 150 /
    // 0.1 = 1500 and not 0.
    stage.window->fling({50, 100}, {50, 250}, 0.1, 5);  // 1500 points per second downwards
    EXPECT_NEAR(translations.back().y, 150, 1e-9);
    EXPECT_NEAR(velocities.back().y, 1500, 1e-6);

    // Moves further apart than the velocity window (a busy main loop): the speed is the finger's
    // over its last stretch, not nothing.
    translations.clear();
    velocities.clear();
    stage.window->fling({50, 100}, {50, 250}, 0.9, 3);  // 50 points every 0.3 s
    EXPECT_NEAR(velocities.back().y, 50 / 0.3, 1e-6);
}

TEST(PanGesture, SetTranslationAndTranslationInAScaledView) {
    Stage stage;
    auto pan = ui::PanGestureRecognizer::create();
    auto scaled = ui::View::create({0, 0, 100, 100});
    // One point in this view covers two on the stage, so 50 points of travel read as 25 here.
    scaled->setTransform(gfx::AffineTransform::scale(2, 2));
    stage.view->addSubview(scaled);
    Point inScaled, afterReset;
    bool reset = false;
    pan->addTarget([&](ui::GestureRecognizer& r) {
        auto& p = static_cast<ui::PanGestureRecognizer&>(r);
        // Resets once, at began, so later moves count from there: 60 points in total less the
        // first 10 leave 50.
        if (p.state() == ui::GestureRecognizerState::Began && !reset) {
            p.setTranslation({0, 0}, nullptr);
            reset = true;
        }
        inScaled = p.translationInView(scaled);
        afterReset = p.translationInView(nullptr);
    });
    stage.attach(pan, "pan");
    stage.window->drag({100, 100}, {100, 160}, 0.3, 6);  // began at +10, then 50 more
    EXPECT_NEAR(afterReset.y, 50, 1e-9);
    EXPECT_NEAR(inScaled.y, 25, 1e-9);
}

TEST(PanGesture, ASmallMoveIsATapNotAPan) {
    Stage stage;
    auto pan = ui::PanGestureRecognizer::create();
    auto tap = ui::TapGestureRecognizer::create();
    stage.attach(pan, "pan");
    stage.attach(tap, "tap");
    auto touch = stage.window->touchDown({50, 50});
    // 5 points are too few for the pan to begin and few enough for the tap to survive.
    stage.window->touchMove(touch, {55, 50});
    stage.window->touchUp(touch);
    EXPECT_EQ(count(stage.log, "tap.ended"), 1);
    EXPECT_EQ(count(stage.log, "pan.began"), 0);
    stage.log.clear();
    stage.window->drag({50, 50}, {150, 50});  // a pan makes the tap fail
    EXPECT_EQ(count(stage.log, "pan.ended"), 1);
    EXPECT_EQ(count(stage.log, "tap.ended"), 0);
}

TEST(LongPressGesture, BeginsAfterItsDurationOnTheClock) {
    Stage stage;
    auto press = ui::LongPressGestureRecognizer::create();
    press->setMinimumPressDuration(1.0);
    stage.attach(press, "press");
    auto touch = stage.window->touchDown({50, 50});
    // Stops 0.1 s short of the duration; the next advance reaches it, and the press begins with no
    // touch event in between.
    qvtest::advance(0.9);
    EXPECT_EQ(stage.log, (Log{"view.began"}));
    qvtest::advance(0.1);
    EXPECT_EQ(stage.log, (Log{"view.began", "press.began", "view.cancelled"}));
    stage.window->touchMove(touch, {80, 50});  // movement after it began is a change
    stage.window->touchUp(touch);
    EXPECT_EQ(stage.log, (Log{"view.began", "press.began", "view.cancelled", "press.changed", "press.ended"}));
    // The location stays readable after the gesture has ended.
    EXPECT_EQ(press->locationInView(stage.view), (Point{80, 50}));

    stage.log.clear();
    stage.window->longPress({50, 50}, 0.5);  // lifted too early
    EXPECT_EQ(count(stage.log, "press.began"), 0);
    stage.log.clear();
    auto moving = stage.window->touchDown({50, 50});
    stage.window->touchMove(moving, {50, 65});  // beyond the allowable 10 points
    qvtest::advance(1.5);
    stage.window->touchUp(moving);
    EXPECT_EQ(count(stage.log, "press.began"), 0);
    // No gesture took this touch over, so the view gets its normal end instead of a cancel.
    EXPECT_EQ(stage.log.back(), "view.ended");
}

TEST(GestureRecognizer, DisablingCancelsAGestureInProgress) {
    Stage stage;
    auto pan = ui::PanGestureRecognizer::create();
    stage.attach(pan, "pan");
    auto touch = stage.window->touchDown({10, 10});
    qvtest::advance(0.05);
    stage.window->touchMove(touch, {40, 10});
    EXPECT_EQ(pan->state(), ui::GestureRecognizerState::Began);
    // Disabling sends the cancelled action and then resets, so the log shows cancelled while
    // state() already reads Possible.
    pan->setEnabled(false);
    EXPECT_EQ(stage.log.back(), "pan.cancelled");
    EXPECT_EQ(pan->state(), ui::GestureRecognizerState::Possible);
    // The same finger goes on moving, but the gesture does not resume for it.
    stage.window->touchMove(touch, {80, 10});
    stage.window->touchUp(touch);
    EXPECT_EQ(count(stage.log, "pan.changed"), 0);
    EXPECT_EQ(count(stage.log, "view.ended"), 0);  // the view's touch stays cancelled
    // Disabled and re-enabled at once (what a screen does to stop a drag), it works again.
    pan->setEnabled(true);
    stage.log.clear();
    stage.window->drag({10, 10}, {100, 10});
    EXPECT_EQ(count(stage.log, "pan.ended"), 1);
}

TEST(GestureRecognizer, RemovingFromTheViewCancelsAndDetaches) {
    Stage stage;
    auto press = ui::LongPressGestureRecognizer::create();
    stage.attach(press, "press");
    auto touch = stage.window->touchDown({10, 10});
    // Long enough for the default press duration, so the press has begun and its removal has
    // something to cancel.
    qvtest::advance(0.6);
    EXPECT_EQ(press->view(), stage.view);
    // The cancelled action still arrives on removal; after that view() is null and lifting the
    // finger reports no end.
    stage.view->removeGestureRecognizer(press);
    EXPECT_EQ(stage.log.back(), "press.cancelled");
    EXPECT_EQ(press->view(), nullptr);
    stage.window->touchUp(touch);
    EXPECT_EQ(count(stage.log, "press.ended"), 0);
}

// Answers the recognizer's questions from three flags, which the test flips between drags to
// change one decision at a time.
class Delegate : public ui::GestureRecognizerDelegate {
public:
    bool begin = true;
    bool receive = true;
    bool together = false;
    // Claims to implement every optional method, whichever one is asked about, so the flags get
    // consulted.
    bool responds(Op) const override { return true; }
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, ui::Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&,
                                                                             ui::GestureRecognizer&) override {
        return together;
    }
};

TEST(GestureRecognizer, DelegateDecidesBeginningReceivingAndSimultaneity) {
    Stage stage;
    auto delegate = std::make_shared<Delegate>();
    auto pan = ui::PanGestureRecognizer::create();
    auto press = ui::LongPressGestureRecognizer::create();
    // The drags cover 90 points; with a small allowance the press would fail on movement and could
    // not compete with the pan.
    press->setAllowableMovement(1000);
    pan->setDelegate(delegate);
    stage.attach(pan, "pan");
    stage.attach(press, "press");

    delegate->begin = false;
    stage.window->drag({10, 10}, {100, 10});
    EXPECT_EQ(count(stage.log, "pan.began"), 0);

    delegate->begin = true;
    // The pan may begin again but is now denied the touch itself, so it has nothing to recognise.
    delegate->receive = false;
    stage.log.clear();
    stage.window->drag({10, 10}, {100, 10});
    EXPECT_EQ(count(stage.log, "pan.began"), 0);

    // A long press that began keeps a pan from beginning unless both may run together.
    delegate->receive = true;
    stage.log.clear();
    // Two slow moves over 1.0 s give the press time to begin first, which is what shuts the pan
    // out.
    stage.window->drag({10, 10}, {100, 10}, 1.0, 2);
    EXPECT_EQ(count(stage.log, "press.began"), 1);
    EXPECT_EQ(count(stage.log, "pan.began"), 0);
    // The delegate is set on the pan alone; its consent is enough for both gestures to run.
    delegate->together = true;
    stage.log.clear();
    stage.window->drag({10, 10}, {100, 10}, 1.0, 2);
    EXPECT_EQ(count(stage.log, "press.began"), 1);
    EXPECT_EQ(count(stage.log, "pan.began"), 1);
}

TEST(SwipeGesture, QuickMovesInTheAllowedDirection) {
    Stage stage;
    auto swipe = ui::SwipeGestureRecognizer::create();
    swipe->setDirection(ui::SwipeDirections::Left);
    stage.attach(swipe, "swipe");
    // 100 points to the left with 5 downwards in 0.2 s: a slight slant is tolerated.
    stage.window->fling({200, 100}, {100, 105}, 0.2, 4);
    EXPECT_EQ(count(stage.log, "swipe.ended"), 1);
    // The log is not cleared in this test, so the count staying at 1 covers these four flings
    // together.
    stage.window->fling({100, 100}, {200, 100}, 0.2, 4);  // wrong way
    stage.window->fling({200, 100}, {100, 100}, 1.0, 4);  // too slow
    stage.window->fling({200, 100}, {190, 100}, 0.1, 2);  // too short
    stage.window->fling({200, 100}, {150, 180}, 0.2, 4);  // too steep
    EXPECT_EQ(count(stage.log, "swipe.ended"), 1);
    // Directions combine as flags, so one recognizer accepts both vertical ways; the fling below
    // goes up by 150 points.
    swipe->setDirection(ui::SwipeDirections::Up | ui::SwipeDirections::Down);
    stage.window->fling({100, 250}, {100, 100}, 0.2, 4);
    EXPECT_EQ(count(stage.log, "swipe.ended"), 2);
}

TEST(PinchGesture, ScaleFollowsTheFingersDistance) {
    Stage stage;
    auto pinch = ui::PinchGestureRecognizer::create();
    std::vector<double> scales;
    double velocity = 0;
    // Reads scale and velocity while the gesture runs, because the recognizer's scale is back at
    // 1.0 afterwards.
    pinch->addTarget([&](ui::GestureRecognizer& r) {
        scales.push_back(static_cast<ui::PinchGestureRecognizer&>(r).scale());
        velocity = static_cast<ui::PinchGestureRecognizer&>(r).velocity();
    });
    stage.attach(pinch, "pinch");
    // The distance between the fingers grows from 100 to 200, so the last scale is 200 / 100 = 2
    // and the velocity is positive.
    stage.window->pinch({150, 150}, 100, 200, 0.3, 5);
    EXPECT_EQ(count(stage.log, "pinch.began"), 1);
    EXPECT_EQ(count(stage.log, "pinch.ended"), 1);
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.back(), 2.0, 1e-9);
    EXPECT_GT(velocity, 0);
    EXPECT_EQ(pinch->scale(), 1.0);  // reset for the next gesture
}

}  // namespace
