#pragma once

#include "platform/ui/web/WebViewDelegate.h"

#include <memory>

namespace ui {

class WebViewProgress;

// Receives the load progress of the web view a progress proxy sits on.
class WebViewProgressDelegate {
public:
    virtual ~WebViewProgressDelegate() = default;
    // A fraction from 0 to 1; exactly 1 once the page has completely loaded (or failed).
    virtual void webViewProgressUpdateProgress(WebViewProgress&, double progress) = 0;
};

// The web-page progress proxy: set as a web view's delegate, it passes every delegate call on
// to its web-view delegate and reports the load progress to its progress delegate. Both are
// held weakly. The proxy starts listening to a web view's progress with the first navigation
// it is asked about (every load asks before it starts).
class WebViewProgress : public WebViewDelegate, public std::enable_shared_from_this<WebViewProgress> {
public:
    static std::shared_ptr<WebViewProgress> create() { return std::make_shared<WebViewProgress>(); }

    std::weak_ptr<WebViewDelegate> webViewProxyDelegate;
    std::weak_ptr<WebViewProgressDelegate> progressDelegate;

    // The last progress reported.
    double progress() const { return progress_; }

    bool responds(Op op) const override;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView& webView, const fnd::UrlRequest& request,
                                                         WebViewNavigationType type) override;
    void webViewDidStartLoad(WebView& webView) override;
    void webViewDidFinishLoad(WebView& webView) override;
    void webViewDidFailLoadWithError(WebView& webView, const fnd::Error& error) override;

private:
    // Starts listening to the web view's progress; true when it was not listening yet.
    bool listenTo(WebView& webView);
    void report(double progress);

    const WebView* listening_ = nullptr;
    double progress_ = 0;
};

}  // namespace ui
