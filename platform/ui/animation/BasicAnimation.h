#pragma once

#include "platform/ui/animation/PropertyAnimation.h"

namespace ui {

// One property from a value to a value. As on the platform: with from and to, between them;
// from and by: from .. from+by; by and to: to-by .. to; only from: from .. the model value;
// only to: the model value .. to; only by: model .. model+by; none: nothing moves.
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const std::string& keyPath);
    static std::shared_ptr<BasicAnimation> create() { return animationWithKeyPath(""); }

    AnimationValue fromValue;
    AnimationValue toValue;
    AnimationValue byValue;

    std::shared_ptr<Animation> copy() const override;
    const char* className() const override { return "CABasicAnimation"; }

    // The start and end values for a model value (the rules above).
    AnimationValue startValue(const AnimationValue& model) const;
    AnimationValue endValue(const AnimationValue& model) const;

protected:
    explicit BasicAnimation(std::string path) : PropertyAnimation(std::move(path)) {}
    BasicAnimation(const BasicAnimation&) = default;
    AnimationValue valueAt(double fraction, const AnimationValue& model) const override;
    AnimationValue cycleDelta(const AnimationValue& model) const override;
};

}  // namespace ui
