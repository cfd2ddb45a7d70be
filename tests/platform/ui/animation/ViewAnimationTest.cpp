/*
 * Checks view animations on a clock that the test moves by hand with qvtest::advance. A change
 * made inside an animate block reaches the view at once, while the movement it starts is read back
 * through ui::ViewAnimation::recordsFor and the view's layer. Completions built by note() write
 * their name and outcome to the shared doneLog, which the fixture empties before a test starts.
 * Completions are held back until time is advanced, so advance(0) is used to let one that is
 * already due run.
 */
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using ui::View;

std::vector<std::string> doneLog;

// The name is captured by value because the completion runs after the caller's temporary string is
// gone.
View::Completion note(const std::string& name) {
    return [name](bool finished) { doneLog.push_back(name + (finished ? ":finished" : ":interrupted")); };
}

class ViewAnimations : public ::testing::Test {
protected:
    // doneLog outlives a single test, and the exact comparisons below would fail on entries left
    // by an earlier one.
    void SetUp() override { doneLog.clear(); }
};

TEST_F(ViewAnimations, ModelChangesAtOnceAndTheCompletionRunsAfterDelayPlusDuration) {
    auto v = View::create({0, 0, 100, 100});
    View::animate(
        0.25, 0.25, ui::AnimationOption::CurveLinear,
        [&] {
            v->setAlpha(0.5);
            v->setFrame({10, 0, 100, 100});
            v->setAlpha(0.25);  // one record per property, from the value before the block
        },
        note("a"));
    EXPECT_EQ(v->alpha(), 0.25);
    EXPECT_EQ(v->frame(), (gfx::Rect{10, 0, 100, 100}));
    const auto records = ui::ViewAnimation::recordsFor(v.get());
    // Three setter calls leave two records, since the second setAlpha joins the first. This is an
    // assertion that stops the test because both records are indexed next.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keyPath, "opacity");
    // The start is 1.0, the alpha before the block, and not the 0.5 that was set on the way to
    // 0.25.
    EXPECT_EQ(std::get<double>(records[0].from), 1.0);
    EXPECT_EQ(std::get<double>(records[0].to), 0.25);
    EXPECT_EQ(records[0].duration, 0.25);
    EXPECT_EQ(records[0].delay, 0.25);
    EXPECT_EQ(records[0].curve, ui::AnimationCurve::Linear);
    EXPECT_EQ(records[1].keyPath, "position");  // the frame moved; its size did not
    auto opacity = std::dynamic_pointer_cast<ui::BasicAnimation>(v->layer()->animationForKey("opacity"));
    ASSERT_TRUE(opacity);
    EXPECT_EQ(opacity->timingFunction->name(), "linear");

    // Delay plus duration is 0.25 + 0.25 = 0.5. At 0.375 the animation is half way through its
    // run, and the next 0.125 lands exactly on the end.
    qvtest::advance(0.375);
    EXPECT_TRUE(doneLog.empty());
    qvtest::advance(0.125);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"a:finished"}));
    EXPECT_TRUE(v->layer()->animationKeys().empty());
}

TEST_F(ViewAnimations, ANewAnimationOfTheSamePropertyInterruptsTheOld) {
    auto v = View::create({0, 0, 100, 100});
    View::animate(
        1.0, [&] { v->setAlpha(0); }, note("first"));
    qvtest::advance(0.5);
    View::animate(
        1.0, 0, ui::AnimationOption::BeginFromCurrentState | ui::AnimationOption::CurveLinear, [&] { v->setAlpha(1); },
        note("second"));
    const auto second = ui::ViewAnimation::recordsFor(v.get(), "opacity").back();
    // From where the first one was half way (ease in-out is at 0.5 in the middle).
    EXPECT_NEAR(std::get<double>(second.from), 0.5, 1e-6);
    // No time passes here. The turn only lets the first completion report its interruption, while
    // the second animation still has its full second to run.
    qvtest::advance(0);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"first:interrupted"}));
    qvtest::advance(1.0);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"first:interrupted", "second:finished"}));

    // Without begin-from-current-state the new one starts from the model value.
    View::animate(
        1.0, [&] { v->setAlpha(0.2); }, note("third"));
    // The third animation is half way from 1 to 0.2, so the view would show about 0.6. The fourth
    // must start from 0.2 all the same, the value already set on the view.
    qvtest::advance(0.5);
    View::animate(
        1.0, [&] { v->setAlpha(0.8); }, note("fourth"));
    EXPECT_EQ(std::get<double>(ui::ViewAnimation::recordsFor(v.get(), "opacity").back().from), 0.2);
    qvtest::advance(1.0);
    EXPECT_EQ(doneLog.back(), "fourth:finished");
    // Entries 0 and 1 belong to the first two animations, so the third one's outcome is at index
    // 2, ahead of the fourth's.
    EXPECT_EQ(doneLog[2], "third:interrupted");
}

TEST_F(ViewAnimations, CompletionWithoutChangesOrDurationRunsOnTheNextTurn) {
    auto v = View::create();
    View::animate(
        0.3, [] {}, note("empty"));
    View::animate(
        0, [&] { v->setAlpha(0.5); }, note("instant"));
    // Animations are switched off around the whole animate call. The alpha still changes and the
    // completion still reports finished, although nothing ran.
    View::performWithoutAnimation([&] {
        View::animate(
            0.3, [&] { v->setAlpha(0.1); }, note("disabled"));
    });
    // None of the three completions may run inside its animate call, even with nothing to wait
    // for. They come on the next turn, in the order of the calls.
    EXPECT_TRUE(doneLog.empty());
    EXPECT_FALSE(v->layer()->hasAnimations());
    qvtest::advance(0);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"empty:finished", "instant:finished", "disabled:finished"}));
    EXPECT_EQ(v->alpha(), 0.1);
}

TEST_F(ViewAnimations, ChangesOutsideABlockOrOfOtherPropertiesDoNotAnimate) {
    auto v = View::create();
    v->setAlpha(0.5);
    View::animate(0.3, [&] {
        v->layer()->setCornerRadius(4);  // not a view property: no animation
        v->setHidden(true);
        // A new center does animate in an ordinary block, so it is the inner call that suppresses
        // it here.
        View::performWithoutAnimation([&] { v->setCenter({5, 5}); });
    });
    EXPECT_FALSE(v->layer()->hasAnimations());
}

TEST_F(ViewAnimations, BeginCommitAnimationsCallDidStopWithTheirName) {
    auto v = View::create({0, 0, 10, 10});
    // The number is not used. The delegate serves only as an object whose lifetime decides whether
    // the stop callback is heard.
    auto delegate = std::make_shared<int>(0);
    std::vector<std::string> stops;
    // Passed as a bare pointer and read again when the animation stops, so it has to live until
    // after the advance.
    int contextValue = 7;
    View::beginAnimations("hidetoast", &contextValue);
    View::setAnimationDuration(0.5);
    View::setAnimationCurve(ui::AnimationCurve::EaseOut);
    View::setAnimationDelegate(delegate);
    View::setAnimationDidStopSelector([&](const std::string& id, bool finished, void* context) {
        stops.push_back(id + (finished ? ":finished" : ":interrupted") + ":" +
                        std::to_string(*static_cast<int*>(context)));
    });
    v->setAlpha(0);
    View::commitAnimations();
    const auto record = ui::ViewAnimation::recordsFor(v.get()).back();
    EXPECT_EQ(record.animationID, "hidetoast");
    EXPECT_EQ(record.duration, 0.5);
    EXPECT_EQ(record.curve, ui::AnimationCurve::EaseOut);
    qvtest::advance(0.5);
    EXPECT_EQ(stops, (std::vector<std::string>{"hidetoast:finished:7"}));

    // A delegate that is gone hears nothing.
    View::beginAnimations("imageViewBig");
    View::setAnimationDelegate(delegate);
    View::setAnimationDidStopSelector([&](const std::string& id, bool, void*) { stops.push_back(id); });
    v->setAlpha(1);
    View::commitAnimations();
    // Released after the commit but before the animation ends, so the check for a living delegate
    // has to happen at the stop. The count stays at the one entry from "hidetoast".
    delegate.reset();
    qvtest::advance(1);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(ViewAnimations, LeavingTheWindowDropsAnimationsUnfinished) {
    auto window = ui::Window::create();
    auto v = View::create({0, 0, 10, 10});
    window->addSubview(v);
    View::animate(
        1.0, [&] { v->setAlpha(0); }, note("fade"));
    // The layer loses its animation at once, but the completion still waits for the next turn.
    v->removeFromSuperview();
    EXPECT_FALSE(v->layer()->hasAnimations());
    qvtest::advance(0);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"fade:interrupted"}));
}

TEST_F(ViewAnimations, AnimatedViewsTakeNoTouchesUnlessAllowed) {
    auto window = ui::Window::create({0, 0, 100, 100});
    auto v = View::create({0, 0, 50, 50});
    window->addSubview(v);
    View::animate(0.25, [&] { v->setAlpha(0.5); });
    // The point lies inside the 50 by 50 view, yet the window behind it answers while the view is
    // animating.
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), window);
    qvtest::advance(0.25);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), v);
    View::animate(0.3, 0, ui::AnimationOption::AllowUserInteraction, [&] { v->setAlpha(1); });
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), v);
}

TEST_F(ViewAnimations, NestedBlocksInheritTheOuterDurationUnlessOverridden) {
    auto v = View::create({0, 0, 10, 10});
    View::animate(
        0.5, 0, ui::AnimationOption::CurveLinear,
        [&] {
            View::animate(
                2.0, [&] { v->setAlpha(0.5); }, note("inner"));
            View::animate(
                0.25, 0, ui::AnimationOption::OverrideInheritedDuration,
                [&] {
                    v->setCenter({1, 1});
                },
                note("own"));
        },
        note("outer"));
    const auto opacity = ui::ViewAnimation::recordsFor(v.get(), "opacity").back();
    // The inner block asked for 2.0 and got the outer 0.5, along with the outer curve.
    EXPECT_EQ(opacity.duration, 0.5);
    EXPECT_EQ(opacity.curve, ui::AnimationCurve::Linear);
    const auto position = ui::ViewAnimation::recordsFor(v.get(), "position").back();
    EXPECT_EQ(position.duration, 0.25);
    EXPECT_EQ(position.curve, ui::AnimationCurve::Linear);  // the curve is still inherited
    qvtest::advance(0.5);
    // "own" ends at 0.25 and "inner" at 0.5. "outer" changes no property directly in its own
    // block, and its completion comes first.
    EXPECT_EQ(doneLog, (std::vector<std::string>{"outer:finished", "own:finished", "inner:finished"}));
}

TEST_F(ViewAnimations, RepeatingAnimationsNeverComplete) {
    auto v = View::create({0, 0, 10, 10});
    View::animate(
        0.5, 0, ui::AnimationOption::Repeat | ui::AnimationOption::Autoreverse, [&] { v->setAlpha(0.2); },
        note("pulse"));
    // Ten seconds is twenty runs of 0.5, and still no completion. Only removing the animation ends
    // it, and that counts as an interruption.
    qvtest::advance(10);
    EXPECT_TRUE(doneLog.empty());
    v->layer()->removeAllAnimations();
    qvtest::advance(0);
    EXPECT_EQ(doneLog, (std::vector<std::string>{"pulse:interrupted"}));
}

}  // namespace
