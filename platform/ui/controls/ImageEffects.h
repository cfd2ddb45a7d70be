#pragma once

#include "platform/graphics/Image.h"

namespace ui {

// The picture darkened, as a button without its own highlighted picture shows it while touched.
gfx::Image darkenedImage(const gfx::Image& image);
// The picture at reduced opacity, as a button without its own disabled picture shows it.
gfx::Image fadedImage(const gfx::Image& image);

}  // namespace ui
