#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/core/ViewTypes.h"

namespace ui {

// Where content of `contentSize` goes in `bounds` under a content mode: stretched (scale to
// fill, redraw), scaled keeping its proportions to fit inside or to cover (centred), or kept
// at its size and placed at the centre, an edge or a corner.
gfx::Rect rectForContentMode(ContentMode mode, gfx::Size contentSize, const gfx::Rect& bounds);

}  // namespace ui
