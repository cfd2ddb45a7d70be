#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/core/View.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "platform/ui/web/WebViewProgress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Timer;
}
namespace ui {
class Label;
class WebView;
}  // namespace ui

// A 20-point strip above a frame that loads a video link's page, shows its load progress and
// "正在获取地址...<title>", and asks the page for its video address once a second after each
// finished load (at most 11 attempts in all).
class GetDownPathManager : public ui::View, public ui::WebViewDelegate, public ui::WebViewProgressDelegate {
public:
    static constexpr double kHeight = 20;
    static constexpr std::int64_t kMaxAttempts = 11;

    // The address found, or none when the attempts ran out.
    using VideoPath = std::function<void(const std::optional<std::string>& address, GetDownPathManager& strip)>;
    using VideoPathFail = std::function<void(const fnd::Error& error, GetDownPathManager& strip)>;

    static std::shared_ptr<GetDownPathManager> initAboveVFrame(const gfx::Rect& frame, const std::string& linkUrl,
                                                               const std::string& titleLabel);
    std::string className() const override { return "GetDownPathManager"; }

    void setVideoPath(VideoPath block) { videoPath = std::move(block); }
    void setVideoPathFail(VideoPathFail block) { videoPathFail = std::move(block); }
    void cleanWebview();
    // One attempt (the timer's action).
    void getVideoPathStateFinish();

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView& webView, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress& progress, double value) override;

    std::string linkURL;
    std::string titleStr;
    std::int64_t count = 0;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::View> progressView;
    std::shared_ptr<ui::WebViewProgress> progressProxy;
    std::shared_ptr<ui::Label> label;
    std::shared_ptr<fnd::Timer> timer;
    VideoPath videoPath;
    VideoPathFail videoPathFail;

protected:
    friend class ui::View;

private:
    void buildSubviews();
    void stopTimer();
};
