#pragma once

#include "platform/graphics/Geometry.h"

namespace ui {
class View;
}  // namespace ui

// Places a label view inside the button that wraps it (the button is 10 points wider than
// the view). Codes: 0 puts it at x 0 keeping its y; 1 centres it; 2 puts it at x 10 (right
// edges flush); 3 keeps its origin and gives it the button's size; any other code leaves
// the frame as it is.
void alignSelectionLabel(ui::View& view, gfx::Size buttonSize, long code);
