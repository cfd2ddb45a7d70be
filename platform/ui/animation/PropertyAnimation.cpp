/*
 * Reads a property from the layer it is given, works out the animated value and writes it back,
 * leaving the layer untouched when there is no progress or value.
 */
#include "platform/ui/animation/PropertyAnimation.h"

#include "platform/ui/core/Layer.h"

namespace ui {

void PropertyAnimation::applyTo(Layer& presentation, double elapsed) const {
    const auto progress = progressAt(elapsed);
    if (!progress) return;
    const AnimationValue model = presentation.valueForKeyPath(keyPath);
    if (!hasValue(model)) return;
    AnimationValue value = valueAt(progress->fraction, model);
    if (!hasValue(value)) return;
    // With cycles from 0 to 10, fraction 0.5 of iteration 2 gives 5 + 10 + 10 = 25.
    if (cumulative && progress->iteration > 0) {
        const AnimationValue delta = cycleDelta(model);
        for (int i = 0; i < progress->iteration; ++i) value = add(value, delta);
    }
    if (additive) value = add(model, value);
    presentation.setValueForKeyPath(keyPath, value);
}

}  // namespace ui
