#pragma once

#include "platform/foundation/net/Url.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>

namespace ui {
class ActivityIndicatorView;
class WebView;
}  // namespace ui

// The plain web page: one address with a refresh button and a spinner, night styling of the
// loaded page, and the service's own native pages handed to the router when reached without a
// click. The mall's pages derive from it, and the trade kit uses it as the container of its
// pages (`isOpenAli`), in which case the page loads nothing itself.
class QVWebViewController : public QVViewController, public ui::WebViewDelegate {
public:
    std::string className() const override { return "QVWebViewController"; }
    void viewDidLoad() override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& activityController() const { return activityController_; }

    const std::optional<fnd::Url>& webURL() const { return webURL_; }
    void setWebURL(std::optional<fnd::Url> url) { webURL_ = std::move(url); }
    bool isOpenAli() const { return isOpenAli_; }
    void setIsOpenAli(bool on) { isOpenAli_ = on; }
    bool isLoadFinish() const { return loadFinish_; }

    // Loads the address now; nothing for none.
    void loadWebViewWithURL(const std::optional<fnd::Url>& url);
    void refresh();
    // Marks the load finished and empties the page.
    void clearWebView();

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) override;

protected:
    QVWebViewController() = default;
    friend class ui::ViewController;
    void init() override;

private:
    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityController_;
    std::optional<fnd::Url> webURL_;
    bool isOpenAli_ = false;
    bool loadFinish_ = false;
};
