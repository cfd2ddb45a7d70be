#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fnd {
class Timer;
class UrlTask;
}  // namespace fnd
namespace ui {
class View;
class WebView;
}  // namespace ui

// Resolves the downloadable address of one video link: the link's page is loaded in a hidden
// web view and asked for its video element's address once a second (at most 20 times); the
// address is then probed once, and the kind of video comes from the answer's MIME type.
class ChannelDownItem : public std::enable_shared_from_this<ChannelDownItem> {
public:
    static constexpr std::int64_t kMaxAttempts = 20;
    static constexpr double kPollInterval = 1.0;
    static constexpr double kProbeTimeout = 10.0;

    ~ChannelDownItem();

    // The display name; `setItemTitle` stores it cleaned of the strong and span markup.
    std::string itemTitle;
    std::string itemLinkURL;
    std::string itemDownURL;
    // "m3u8", "wav", "avi", "m4e", "mp4", "mpeg", or the page address's kind.
    std::string itemVideoType;
    // Told true once the address and its kind are known, false when no address was found.
    std::function<void(bool success)> itemVideoGeted;
    std::int64_t repeatCount = 0;

    void setItemTitle(const std::string& title);
    void setItemLinkURL(const std::string& url) { itemLinkURL = url; }
    void setItemVideoGeted(std::function<void(bool success)> block) { itemVideoGeted = std::move(block); }

    // Loads the page in a zero-size web view on `view` and starts polling.
    void getItemDownURLBackGroundOnView(const std::shared_ptr<ui::View>& view);
    void timerBegin();
    void timerStop();
    // One attempt (the timer's action).
    void getVideoDownPathWithWebview();
    // Ends the polling: the timer and the web view go. A probe already running still reports.
    void freeWebviewAndTimer();
    // The kind of video a MIME type names (compared without regard to case).
    void settingVideoTypeWithMIMEContentType(std::string_view mimeType);

    bool isResolving() const { return webV_ != nullptr || timer_ != nullptr; }
    int freeCount() const { return freeCount_; }
    const std::shared_ptr<ui::WebView>& webV() const { return webV_; }

private:
    class Probe;
    void startProbe();
    void report(bool success);

    std::shared_ptr<ui::WebView> webV_;
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<fnd::UrlTask> probe_;
    int freeCount_ = 0;
};

// The script that defines the page function answering the video address.
extern const char* const kGetVideoScriptLoader;
