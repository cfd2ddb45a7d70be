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
    // Where the addresses shown come from. A picture named by page content (a stranger's post, a
    // news body, the text live) is outside content: shown and saved, it reaches no address of this
    // machine or a private network, judged where each connection goes. The app's own pictures
    // reach wherever its servers are.
    enum class Source { App, PageContent };

    static KRTPhotoBrowser& sharedInstance();

    void showImageWithUrl(const std::string& url);
    void showImageWithUrl(const std::string& url, Source source);
    void showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& animatedFromView, long showIndex);
    void showImagesWithUrls(const std::vector<std::string>& urls);
    void showImagesWithUrls(const std::vector<std::string>& urls, const std::shared_ptr<ui::View>& animatedFromView,
                            long showIndex);

    // Share: the page's loaded picture (none before it loaded) with the picture share text.
    void photoBrowserActionButtonPressedForPhotoAtIndex(ui::PhotoBrowser& browser, long index) override;
    // Save: the page's address through the picture files' download (as outside content for a
    // picture of page content).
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

    void show(const std::vector<std::string>& urls, const std::shared_ptr<ui::View>& animatedFromView, long showIndex,
              Source source);

    std::optional<std::string> shownUrl_;
    std::weak_ptr<ui::PhotoBrowser> shownBrowser_;
};
