#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
}  // namespace ui

// The app-wide full-screen picture viewer. This form records the pictures it was asked to show.
class KRTPhotoBrowser {
public:
    static KRTPhotoBrowser& sharedInstance();

    void showImageWithUrl(const std::string& url);
    void showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& animatedFromView, long showIndex);
    // Shows the pictures from the one at `showIndex`, growing out of `animatedFromView`.
    void showImagesWithUrls(const std::vector<std::string>& urls, const std::shared_ptr<ui::View>& animatedFromView,
                            long showIndex);

    // The address of the picture shown last.
    const std::optional<std::string>& shownUrl() const { return shownUrl_; }
    // The pictures and start index of the last showImagesWithUrls.
    const std::vector<std::string>& shownUrls() const { return shownUrls_; }
    long shownIndex() const { return shownIndex_; }
    std::shared_ptr<ui::View> shownFromView() const { return shownFromView_.lock(); }
    void reset() {
        shownUrl_.reset();
        shownUrls_.clear();
        shownIndex_ = -1;
        shownFromView_.reset();
    }

private:
    std::optional<std::string> shownUrl_;
    std::vector<std::string> shownUrls_;
    long shownIndex_ = -1;
    std::weak_ptr<ui::View> shownFromView_;
};
