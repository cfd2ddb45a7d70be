#pragma once

#include "platform/foundation/net/Url.h"
#include "platform/ui/web/WebViewProgress.h"
#include "ui/QVViewController.h"
#include "web/QVActivityView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ProgressView;
class WebView;
}  // namespace ui

// A stand-alone web page: a full-screen web view, a progress line along the navigation bar's
// lower edge, back, forward, refresh and "more" buttons, and a sheet to copy the address,
// reload without cache or open the page in the system browser. Every link loads inside it.
class QVWebBridgeViewController : public QVViewController,
                                  public ui::WebViewDelegate,
                                  public ui::WebViewProgressDelegate,
                                  public QVActivityViewDelegate {
public:
    static std::shared_ptr<QVWebBridgeViewController> initWithURL(const std::optional<fnd::Url>& url);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void load();
    void loadWithURL(const fnd::Url& url);
    void clear();
    std::shared_ptr<ui::Button> rightButtonWithImageNamed(const std::string& imageName);
    void showActivity();
    void finishLoad();

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::WebViewProgress>& progressProxy() const { return progressProxy_; }
    const std::optional<fnd::Url>& URL() const { return url_; }
    const std::shared_ptr<QVActivityView>& activityView() const { return activityView_; }

    using QVActivityViewDelegate::responds;
    void activityViewDidClickOnIndex(QVActivityView& sheet, long index) override;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;

protected:
    QVWebBridgeViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::WebViewProgress> progressProxy_;
    std::shared_ptr<ui::ProgressView> progressView_;
    std::optional<fnd::Url> url_;
    std::shared_ptr<QVActivityView> activityView_;
};
