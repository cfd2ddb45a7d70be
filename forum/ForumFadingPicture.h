#pragma once

#include <memory>
#include <string>

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

namespace forum_post_views {

// Loads the picture at `url` into `view` over `placeholder`: a picture from the network fades in
// from alpha 0.2 over 0.3 s, a cached one shows at once.
void loadFadingPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const gfx::Image& placeholder);

}  // namespace forum_post_views
