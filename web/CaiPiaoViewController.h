#pragma once

#include "platform/ui/web/WebViewProgress.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
class WebView;
}  // namespace ui

// The lottery partner's mobile site in a full-screen web view, with a growing progress line,
// and refresh (spinning while a page loads), forward and back buttons.
class CaiPiaoViewController : public SettingBaseViewController,
                              public ui::WebViewDelegate,
                              public ui::WebViewProgressDelegate {
public:
    ~CaiPiaoViewController() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The page to show; the configuration's lottery home page when the opener sets none.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::View>& progressBGView() const { return progressBGView_; }
    const std::shared_ptr<ui::WebViewProgress>& progressProxy() const { return progressProxy_; }

    void loadRequest();
    void gaForward();
    void goBack();
    void beginAnimation();
    void moveRefreshActivity();
    void leftButtonEvent();

    using ui::WebViewDelegate::responds;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;

    static constexpr const char* kTimeoutText = "加载失败 请求超时";

protected:
    CaiPiaoViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::View> progressBGView_;
    std::shared_ptr<ui::WebViewProgress> progressProxy_;
    std::optional<std::string> url_;
};
