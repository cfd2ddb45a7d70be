/*
 * Builds two rotation animations, adds them to a layer and hands them back. Both functions fill in
 * the animation before adding it, and each uses its own key, so a shake and a half turn are stored
 * and removed separately.
 */
#include "ui/LayerAnimations.h"

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/core/Layer.h"

namespace {

constexpr double kHalfTurn = 3.141592653589793;

// "x", "y" or "z" for the axes 0, 1 and 2; no letter otherwise.
std::string axisLetter(long axis) {
    switch (axis) {
        case 0: return "x";
        case 1: return "y";
        case 2: return "z";
        default: return "";
    }
}

}  // namespace

std::shared_ptr<ui::KeyframeAnimation> anim_shake(ui::Layer& layer, const std::vector<double>& angles,
                                                  double duration, unsigned long repeatCount) {
    auto shake = ui::KeyframeAnimation::animationWithKeyPath("transform.rotation.z");
    // The angles are copied in the order given; an empty vector leaves the shake without values.
    shake->values.assign(angles.begin(), angles.end());
    shake->duration = duration;
    shake->repeatCount = static_cast<float>(repeatCount);
    shake->removedOnCompletion = true;
    layer.addAnimation(shake, kShakeAnimationKey);
    return shake;
}

std::shared_ptr<ui::BasicAnimation> anim_revers(ui::Layer& layer, long axis, double duration, bool isReverse,
                                                unsigned long repeatCount, const std::string& /*timingFuncName*/) {
    // Cleared before the new turn is set up, so repeated calls start again from 0 instead of
    // piling up.
    layer.removeAnimationForKey(kReversAnimationKey);
    // Axis 1 gives "transform.rotation.y"; axis 3 gives "transform.rotation." with nothing after
    // the dot.
    auto turn = ui::BasicAnimation::animationWithKeyPath("transform.rotation." + axisLetter(axis));
    turn->fromValue = 0.0;
    turn->toValue = kHalfTurn;
    turn->duration = duration;
    turn->autoreverses = isReverse;
    turn->removedOnCompletion = true;
    turn->repeatCount = static_cast<float>(repeatCount);
    layer.addAnimation(turn, kReversAnimationKey);
    return turn;
}
