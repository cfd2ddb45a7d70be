#pragma once

#include "platform/ui/photos/PhotoBrowser.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
}  // namespace ui

// The app-wide way to show pictures by address full screen: the photo browser over the root
// navigation stack, its action button sharing the current picture and its "Save" button saving
// it to the user's pictures. One shared instance, the delegate of every browser it shows.
class KRTPhotoBrowser : public ui::PhotoBrowserDelegate, public std::enable_shared_from_this<KRTPhotoBrowser> {
public:
    static KRTPhotoBrowser& sharedInstance();

    void showImageWithUrl(const std::string& url);
    void showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& animatedFromView, long showIndex);
    void showImagesWithUrls(const std::vector<std::string>& urls);
    void showImagesWithUrls(const std::vector<std::string>& urls, const std::shared_ptr<ui::View>& animatedFromView,
                            long showIndex);

    // Share: the page's loaded picture (none before it loaded) with the picture share text.
    void photoBrowserActionButtonPressedForPhotoAtIndex(ui::PhotoBrowser& browser, long index) override;
    // Save: the page's address through the picture files' download.
    void photoBrowserDoneButtonPressedForPhotoAtIndex(ui::PhotoBrowser& browser, long index) override;

    // The address of the first picture of the browser shown last, and that browser.
    const std::optional<std::string>& shownUrl() const { return shownUrl_; }
    std::shared_ptr<ui::PhotoBrowser> shownBrowser() const { return shownBrowser_.lock(); }
    void reset() {
        shownUrl_.reset();
        shownBrowser_.reset();
    }

private:
    KRTPhotoBrowser() = default;
    friend struct KRTPhotoBrowserMaker;

    std::optional<std::string> shownUrl_;
    std::weak_ptr<ui::PhotoBrowser> shownBrowser_;
};
