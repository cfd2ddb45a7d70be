/*
 * Settles which two values a property moves between from whichever of from, to and by are given,
 * and blends between them. When both from and to are set, byValue has no effect.
 */
#include "platform/ui/animation/BasicAnimation.h"

namespace ui {

std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const std::string& keyPath) {
    return std::shared_ptr<BasicAnimation>(new BasicAnimation(keyPath));
}

std::shared_ptr<Animation> BasicAnimation::copy() const {
    return std::shared_ptr<BasicAnimation>(new BasicAnimation(*this));
}

AnimationValue BasicAnimation::startValue(const AnimationValue& model) const {
    if (hasValue(fromValue)) return fromValue;
    // With to 10 and by 4 the start is 6.
    if (hasValue(byValue) && hasValue(toValue)) return subtract(toValue, byValue);
    return model;
}

AnimationValue BasicAnimation::endValue(const AnimationValue& model) const {
    if (hasValue(toValue)) return toValue;
    // toValue is empty here, so startValue is fromValue or else the model: by 5 on a model of 3
    // ends at 8.
    if (hasValue(byValue)) return add(startValue(model), byValue);
    return model;
}

AnimationValue BasicAnimation::valueAt(double fraction, const AnimationValue& model) const {
    return interpolate(startValue(model), endValue(model), fraction);
}

AnimationValue BasicAnimation::cycleDelta(const AnimationValue& model) const {
    return subtract(endValue(model), startValue(model));
}

}  // namespace ui
