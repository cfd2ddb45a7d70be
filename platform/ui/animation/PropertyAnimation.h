#pragma once

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/AnimationValue.h"

namespace ui {

// An animation of one layer property named by a key path: "position", "position.x",
// "bounds", "bounds.size", "opacity", "backgroundColor", "cornerRadius", "borderWidth",
// "transform", "transform.rotation" / "transform.rotation.z", "transform.scale",
// "transform.scale.x", "transform.translation.x", ... (see Layer::setValueForKeyPath).
class PropertyAnimation : public Animation {
public:
    std::string keyPath;
    bool additive = false;
    // Each repeat starts where the previous one ended.
    bool cumulative = false;

    void applyTo(Layer& presentation, double elapsed) const override;

protected:
    PropertyAnimation() = default;
    explicit PropertyAnimation(std::string path) : keyPath(std::move(path)) {}
    PropertyAnimation(const PropertyAnimation&) = default;

    // The value at `fraction` of a cycle, before cumulative and additive are applied.
    virtual AnimationValue valueAt(double fraction, const AnimationValue& model) const = 0;
    // What one whole cycle adds (for cumulative animations).
    virtual AnimationValue cycleDelta(const AnimationValue& model) const = 0;
};

}  // namespace ui
