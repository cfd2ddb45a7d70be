/*
 * Turns a plain number into a blend mode, checking its range before the cast.
 */
#include "platform/graphics/BlendMode.h"

namespace gfx {

BlendMode blendModeFromNumber(int number) {
    if (number < 0 || number > static_cast<int>(BlendMode::PlusLighter)) return BlendMode::Normal;
    return static_cast<BlendMode>(number);
}

}  // namespace gfx
