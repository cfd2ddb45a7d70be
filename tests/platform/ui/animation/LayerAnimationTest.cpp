/*
 * Checks the timing of layer animations and transactions against exact values on a manual clock.
 * Animations are added to a layer under a key, the clock is moved, and the value on screen is read
 * from the presentation layer, while the model layer keeps what was set on it. Delegate calls are
 * recorded as strings to show when an animation starts and whether it ran to its end. The
 * transaction tests cover the animations a standalone layer makes by itself when a property
 * changes.
 */
#include "platform/ui/animation/AnimationGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/core/View.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Answers true for each optional call, so neither the start nor the stop notice is held back.
class RecordingDelegate : public ui::AnimationDelegate {
public:
    std::vector<std::string> events;
    bool responds(Op) const override { return true; }
    void animationDidStart(ui::Animation& a) override { events.push_back(std::string("start ") + a.className()); }
    void animationDidStopFinished(ui::Animation&, bool finished) override {
        events.push_back(finished ? "stop finished" : "stop unfinished");
    }
};

// Reads the animated value, not the model's. It works for paths that hold a double; for one such
// as "position", which holds a point, std::get throws.
double number(const std::shared_ptr<ui::Layer>& layer, const std::string& path) {
    return std::get<double>(layer->presentationLayer()->valueForKeyPath(path));
}

TEST(LayerAnimation, RemovedOnCompletionAfterItsDurationWithDelegateCallbacks) {
    auto view = ui::View::create({0, 0, 10, 10});
    auto layer = view->layer();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto spin = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->toValue = 2 * std::numbers::pi;
    spin->duration = 1.0;
    // Set before the animation is added, since the layer takes a copy and later changes to this
    // object don't reach it.
    spin->setDelegate(delegate);
    layer->addAnimation(spin, "rotationAnimation");
    spin->duration = 9;  // the layer keeps its own copy
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"rotationAnimation"}));
    EXPECT_EQ(layer->animationForKey("rotationAnimation")->duration, 1.0);
    // A zero step lets the start notice out without moving the animation on.
    qvtest::advance(0);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start CABasicAnimation"}));
    qvtest::advance(0.25);
    // No start value was given, so it turns from the model's 0: a quarter of the second gives a
    // quarter of 2π, which is π/2.
    EXPECT_NEAR(number(layer, "transform.rotation.z"), std::numbers::pi / 2, 1e-9);  // linear without a timing
    qvtest::advance(0.75);
    EXPECT_EQ(delegate->events.back(), "stop finished");
    EXPECT_EQ(layer->animationForKey("rotationAnimation"), nullptr);
    EXPECT_TRUE(view->transform().isIdentity());  // the model never changed
}

TEST(LayerAnimation, KeptWhenNotRemovedOnCompletionAndFillingForwards) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;
    fade->duration = 0.5;
    // Two separate settings: this one keeps the animation on the layer after its end, and the
    // forwards fill keeps its last value showing. The model's opacity stays at 1.
    fade->removedOnCompletion = false;
    fade->fillMode = ui::FillMode::Forwards;
    auto delegate = std::make_shared<RecordingDelegate>();
    fade->setDelegate(delegate);
    layer->addAnimation(fade, "fade");
    qvtest::advance(1);
    EXPECT_EQ(delegate->events.back(), "stop finished");
    EXPECT_NE(layer->animationForKey("fade"), nullptr);
    EXPECT_EQ(number(layer, "opacity"), 0.0);
    EXPECT_EQ(layer->opacity(), 1.0);
    layer->removeAnimationForKey("fade");  // already reported: no second stop
    qvtest::advance(0);
    // One start and one finished stop.
    EXPECT_EQ(delegate->events.size(), 2u);
}

// An animation that is replaced or removed before its end reports an unfinished stop. Both copies
// here go before the clock runs, so no start is reported, and removing an unknown key adds
// nothing.
TEST(LayerAnimation, ReplacingOrRemovingStopsUnfinished) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto half = ui::BasicAnimation::animationWithKeyPath("transform.rotation.x");
    half->fromValue = 0.0;
    half->toValue = std::numbers::pi;
    half->setDelegate(delegate);
    layer->addAnimation(half, "reversAnim");
    layer->addAnimation(half, "reversAnim");  // replaces the first
    EXPECT_EQ(layer->animationKeys().size(), 1u);
    layer->removeAnimationForKey("reversAnim");
    layer->removeAnimationForKey("nothing");
    qvtest::advance(0);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"stop unfinished", "stop unfinished"}));
}

TEST(LayerAnimation, CumulativeRepeatsAndForeverSpin) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto spin = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->toValue = 2 * std::numbers::pi;
    spin->duration = 1;
    // Each repeat goes on from where the last one ended instead of starting again from the first
    // value.
    spin->cumulative = true;
    spin->repeatCount = std::numeric_limits<double>::infinity();
    spin->removedOnCompletion = false;
    layer->addAnimation(spin, "rotationAnimation");
    qvtest::advance(2.25);
    // Two whole turns done plus a quarter; the rotation reads back modulo a turn.
    const double angle = number(layer, "transform.rotation.z");
    // The remainder is taken to the nearest whole turn, so it comes out near zero whether the
    // angle reads as π/2 or as 4.5π.
    EXPECT_NEAR(std::remainder(angle - std::numbers::pi / 2, 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_NE(layer->animationForKey("rotationAnimation"), nullptr);

    auto grow = ui::BasicAnimation::animationWithKeyPath("position.x");
    grow->fromValue = 0.0;
    grow->toValue = 10.0;
    grow->cumulative = true;
    grow->repeatCount = 3;
    grow->duration = 1;
    layer->addAnimation(grow, "grow");
    qvtest::advance(2.5);
    // Two finished repeats give 20 and half of the third gives 5. Half a second later the third
    // repeat ends and the animation removes itself.
    EXPECT_NEAR(number(layer, "position.x"), 25, 1e-9);
    qvtest::advance(0.5);
    EXPECT_EQ(layer->animationForKey("grow"), nullptr);
}

TEST(LayerAnimation, AutoreverseAndBeginTimeWithBackwardsFill) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto move = ui::BasicAnimation::animationWithKeyPath("position.y");
    move->fromValue = 0.0;
    move->toValue = 100.0;
    move->duration = 1;
    move->autoreverses = true;
    // The start lies one second ahead, so the times below count from there: 0.5 is before it, 1.5
    // is half way out.
    move->beginTime = ui::currentMediaTime() + 1;
    move->fillMode = ui::FillMode::Backwards;
    auto delegate = std::make_shared<RecordingDelegate>();
    move->setDelegate(delegate);
    layer->addAnimation(move, "move");
    qvtest::advance(0.5);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_EQ(number(layer, "position.y"), 0.0);  // filled backwards before it starts
    qvtest::advance(1.0);
    EXPECT_EQ(delegate->events.size(), 1u);
    EXPECT_NEAR(number(layer, "position.y"), 50, 1e-9);
    qvtest::advance(1.25);
    // 2.75 seconds after adding is 1.75 into the animation, so three quarters of the way back from
    // 100.
    EXPECT_NEAR(number(layer, "position.y"), 25, 1e-9);  // on the way back
    qvtest::advance(0.25);
    // Reversing doubles the length: the end comes 2 seconds after the start, not 1.
    EXPECT_EQ(delegate->events.back(), "stop finished");
}

TEST(LayerAnimation, KeyframesWithKeyTimesAndAPath) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto pop = ui::KeyframeAnimation::animationWithKeyPath("transform.scale");
    pop->values = {0.1, 1.0, 1.5, 1.0};
    // One time for each value, as fractions of the duration, so the segments need not be equally
    // long.
    pop->keyTimes = {0, 0.5, 0.75, 1.0};
    pop->duration = 1;
    layer->addAnimation(pop, "pop");
    qvtest::advance(0.25);
    // Half way through the first segment, which runs from 0 to 0.5: the middle of 0.1 and 1.0.
    EXPECT_NEAR(number(layer, "transform.scale"), 0.55, 1e-9);
    qvtest::advance(0.375);
    // Now at 0.625, half way between 0.5 and 0.75: the middle of 1.0 and 1.5.
    EXPECT_NEAR(number(layer, "transform.scale"), 1.25, 1e-9);

    auto along = ui::KeyframeAnimation::animationWithKeyPath("position");
    gfx::Path path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    path.lineTo({100, 100});
    along->path = path;
    along->duration = 1;
    layer->addAnimation(along, "position");
    // The path has two lines of equal length, so the second takes the latter half of the time. At
    // 0.75 the point is half way down it, at (100, 50).
    qvtest::advance(0.75);
    const auto p = std::get<gfx::Point>(layer->presentationLayer()->valueForKeyPath("position"));
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
}

TEST(LayerAnimation, TransitionsAndGroupsAreTimedAndStored) {
    auto layer = ui::View::create({0, 0, 10, 10})->layer();
    auto reveal = ui::Transition::animation();
    reveal->type = ui::kTransitionReveal;
    reveal->subtype = ui::kTransitionFromLeft;
    reveal->duration = 0.3;
    reveal->timingFunction = ui::TimingFunction::named("default");
    // Added without a key, a transition is stored under kTransitionKey.
    layer->addAnimation(reveal);
    auto stored = std::dynamic_pointer_cast<ui::Transition>(layer->animationForKey(ui::kTransitionKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, "reveal");
    EXPECT_EQ(stored->subtype, "fromLeft");

    auto group = ui::AnimationGroup::animation();
    auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    fade->duration = 0.5;
    group->animations = {fade};
    group->duration = 1;
    // The child isn't listed under a key of its own; the layer knows just the group.
    layer->addAnimation(group, "group");
    qvtest::advance(0.25);
    EXPECT_NEAR(number(layer, "opacity"), 0.5, 1e-9);
    qvtest::advance(0.5);  // the child ended inside the group
    // The child ended at 0.5, and its end value and the model's opacity are both 1.0.
    EXPECT_EQ(number(layer, "opacity"), 1.0);
    // The transition's 0.3 seconds are over as well, so the group is the one key left, and it goes
    // when its own full second has passed.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"group"}));
    qvtest::advance(0.25);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST(Transaction, StandaloneLayersAnimateImplicitlyUnlessActionsAreDisabled) {
    auto layer = ui::Layer::create();
    layer->setOpacity(0.5);
    auto implicit = std::dynamic_pointer_cast<ui::BasicAnimation>(layer->animationForKey("opacity"));
    ASSERT_TRUE(implicit);
    EXPECT_EQ(implicit->duration, 0.25);
    EXPECT_EQ(std::get<double>(implicit->fromValue), 1.0);
    // Clears the implicit animation, so the checks below see just what the later changes add.
    layer->removeAllAnimations();

    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    layer->setTransform(gfx::AffineTransform::rotation(std::numbers::pi));
    ui::Transaction::commit();
    EXPECT_FALSE(layer->hasAnimations());

    {
        // Turns actions off for the length of this block, so the setter has to be inside it.
        ui::ActionsDisabled off;
        layer->setCornerRadius(3);
    }
    EXPECT_FALSE(layer->hasAnimations());

    // A setting outside begin/commit lasts until the current run-loop turn ends.
    ui::Transaction::setDisableActions(true);
    layer->setBorderWidth(2);
    EXPECT_FALSE(layer->hasAnimations());
    // Ends the turn and with it the setting, so the next change animates again.
    qvtest::advance(0);
    layer->setBorderWidth(3);
    EXPECT_TRUE(layer->hasAnimations());
}

TEST(Transaction, CompletionRunsWhenItsAnimationsHaveStopped) {
    auto layer = ui::Layer::create();
    bool done = false;
    ui::Transaction::begin();
    // Duration and completion are set before the change they are meant for; the animation made by
    // setPosition() takes the 0.5 seconds in place of the usual 0.25.
    ui::Transaction::setAnimationDuration(0.5);
    ui::Transaction::setCompletionBlock([&] { done = true; });
    layer->setPosition({10, 10});
    ui::Transaction::commit();
    EXPECT_EQ(layer->animationForKey("position")->duration, 0.5);
    qvtest::advance(0.25);
    // The commit alone doesn't run the block; it waits for the animation to stop, at 0.5 seconds.
    EXPECT_FALSE(done);
    qvtest::advance(0.25);
    EXPECT_TRUE(done);
}

}  // namespace
