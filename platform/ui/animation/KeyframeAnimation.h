#pragma once

#include "platform/graphics/Path.h"
#include "platform/ui/animation/PropertyAnimation.h"

#include <optional>

namespace ui {

// A property through a list of values at key times (0..1 of a cycle; evenly spaced when
// absent or of the wrong length), or a point property along a path (its end points and line
// ends, curves sampled). Linear interpolation between frames, or discrete steps.
class KeyframeAnimation : public PropertyAnimation {
public:
    enum class CalculationMode { Linear, Discrete, Paced };

    static std::shared_ptr<KeyframeAnimation> animationWithKeyPath(const std::string& keyPath);

    std::vector<AnimationValue> values;
    std::vector<double> keyTimes;
    // One per interval between frames; unset ones are linear.
    std::vector<TimingFunction> timingFunctions;
    std::optional<gfx::Path> path;
    CalculationMode calculationMode = CalculationMode::Linear;

    std::shared_ptr<Animation> copy() const override;
    const char* className() const override { return "CAKeyframeAnimation"; }

    // The frames actually used: the path's points when a path is set, else the values.
    std::vector<AnimationValue> frames() const;

protected:
    explicit KeyframeAnimation(std::string path) : PropertyAnimation(std::move(path)) {}
    KeyframeAnimation(const KeyframeAnimation&) = default;
    AnimationValue valueAt(double fraction, const AnimationValue& model) const override;
    AnimationValue cycleDelta(const AnimationValue& model) const override;
};

}  // namespace ui
