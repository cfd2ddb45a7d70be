#pragma once

#include "platform/ui/animation/Animation.h"

namespace ui {

// Animations run together on one layer within the group's time; each child's own begin time
// is relative to the group's start, and a child is cut off at the group's end.
class AnimationGroup : public Animation {
public:
    static std::shared_ptr<AnimationGroup> animation();

    std::vector<std::shared_ptr<Animation>> animations;

    std::shared_ptr<Animation> copy() const override;
    const char* className() const override { return "CAAnimationGroup"; }
    void applyTo(Layer& presentation, double elapsed) const override;

protected:
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup&) = default;
};

}  // namespace ui
