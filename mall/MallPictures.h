#pragma once

#include "platform/graphics/Image.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}

// Pictures of the mall's rows: the picture at `url` with `placeholder` shown until it arrives;
// without an address the running load is cancelled and the view shows the placeholder (an
// empty placeholder empties it), so a reused row never keeps another row's picture.
void mallImageWithUrl(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                      const gfx::Image& placeholder = {});
