#pragma once

#include "platform/graphics/Geometry.h"

namespace ui {

// The one place the kernel asks for the screen: the main screen's bounds in points and its
// scale (375 x 667 at 2 by default; ui::Screen holds the profile).
gfx::Rect defaultWindowFrame();
double defaultScreenScale();

}  // namespace ui
