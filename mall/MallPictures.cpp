/*
 * Fills a row's image view, either by handing the address to the remote loader or by cancelling
 * the running load and setting the placeholder.
 */
#include "mall/MallPictures.h"

#include "core/RemoteImages.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/imageloader/WebImage.h"

void mallImageWithUrl(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                      const gfx::Image& placeholder) {
    if (!view) return;
    if (!url.empty()) {
        imageWithUrlStr(view, url, placeholder);
        return;
    }
    // Cancelling comes first, so a late arrival cannot overwrite the placeholder.
    ui::cancelImageLoad(*view);
    view->setImage(placeholder);
}
