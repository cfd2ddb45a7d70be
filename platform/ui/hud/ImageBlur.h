#pragma once

#include "platform/graphics/Image.h"

namespace ui {

// The picture blurred by `passes` box blurs of `radius` points (three passes come close to a
// gaussian). Works on the premultiplied pixels, so transparent areas do not darken. A radius
// below one pixel, or a null picture, gives the picture back unchanged.
gfx::Image boxBlurredImage(const gfx::Image& image, double radius, int passes = 3);

}  // namespace ui
