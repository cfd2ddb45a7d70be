/*
 * Plays several animations on one layer from the group's own progress, so the group's easing,
 * repeats and reversal carry over to its children.
 */
#include "platform/ui/animation/AnimationGroup.h"

#include <cmath>

namespace ui {

std::shared_ptr<AnimationGroup> AnimationGroup::animation() {
    return std::shared_ptr<AnimationGroup>(new AnimationGroup());
}

std::shared_ptr<Animation> AnimationGroup::copy() const {
    std::shared_ptr<AnimationGroup> group(new AnimationGroup(*this));
    // The copy constructor shares the child pointers; copying each child keeps later edits to the
    // original's children out of this copy.
    for (auto& child : group->animations) {
        if (child) child = child->copy();
    }
    return group;
}

void AnimationGroup::applyTo(Layer& presentation, double elapsed) const {
    const auto progress = progressAt(elapsed);
    if (!progress) return;
    // The group's own time within its cycle drives the children.
    const double local = progress->fraction * effectiveDuration();
    for (const auto& child : animations) {
        if (!child) continue;
        // At group time 1 a child with beginTime 0.25 is 0.75 s in. Before its begin time this is
        // negative, and the child's own timing decides what shows.
        const double childElapsed = local - child->beginTime;
        if (childElapsed > effectiveDuration() - child->beginTime + 1e-12) continue;
        child->applyTo(presentation, childElapsed);
    }
}

}  // namespace ui
