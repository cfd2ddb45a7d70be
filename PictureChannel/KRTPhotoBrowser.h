#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}  // namespace ui

// The app-wide full-screen picture viewer. This form records the picture it was asked to show.
class KRTPhotoBrowser {
public:
    static KRTPhotoBrowser& sharedInstance();

    void showImageWithUrl(const std::string& url);
    void showImageWithUrl(const std::string& url, const std::shared_ptr<ui::View>& animatedFromView, long showIndex);

    // The address of the picture shown last.
    const std::optional<std::string>& shownUrl() const { return shownUrl_; }
    void reset() { shownUrl_.reset(); }

private:
    std::optional<std::string> shownUrl_;
};
