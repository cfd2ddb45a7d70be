/*
 * Starts an image load for a view and, when it ends, chooses between showing the picture at once
 * and fading it in.
 */
#include "forum/ForumFadingPicture.h"

#include "core/RemoteImages.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/ImageView.h"

namespace forum_post_views {

void loadFadingPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const gfx::Image& placeholder) {
    // Held weakly, so a running load does not keep a discarded view alive.
    const std::weak_ptr<ui::ImageView> weak = view;
    imageWithUrlStr(view, url, placeholder, nullptr, [weak](const ui::ImageLoadResult& result) {
        const auto shown = weak.lock();
        if (!shown || result.image.isNull()) return;
        shown->setImage(result.image);
        if (result.cacheType != ui::ImageCacheType::none) {
            // Set explicitly, since an earlier fade may have left the view at 0.2.
            shown->setAlpha(1.0);
            return;
        }
        shown->setAlpha(0.2);
        ui::View::animate(0.3, [shown] { shown->setAlpha(1.0); });
    });
}

}  // namespace forum_post_views
