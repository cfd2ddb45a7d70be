/*
 * Stands between a web view and the app's own delegate: delegate calls are passed on, and load
 * progress goes to a separate receiver. Every call from a web view first makes sure the proxy
 * listens to that view; a start, finish or failure that finds it not yet listening also reports
 * the current progress.
 */
#include "platform/ui/web/WebViewProgress.h"

#include "platform/ui/web/WebView.h"

namespace ui {

// When the app's delegate does not answer the should-start question, the web view skips it here
// too, and listening begins at webViewDidStartLoad().
bool WebViewProgress::responds(Op op) const {
    const auto forward = webViewProxyDelegate.lock();
    // The proxy itself needs the start, finish and failure reports.
    return op != Op::WebViewShouldStartLoadWithRequestNavigationType || (forward && forward->responds(op));
}

bool WebViewProgress::webViewShouldStartLoadWithRequestNavigationType(WebView& webView, const fnd::UrlRequest& request,
                                                                      WebViewNavigationType type) {
    listenTo(webView);
    const auto forward = webViewProxyDelegate.lock();
    if (forward && forward->responds(Op::WebViewShouldStartLoadWithRequestNavigationType)) {
        return forward->webViewShouldStartLoadWithRequestNavigationType(webView, request, type);
    }
    return true;
}

void WebViewProgress::webViewDidStartLoad(WebView& webView) {
    if (listenTo(webView)) report(webView.estimatedProgress());
    const auto forward = webViewProxyDelegate.lock();
    if (forward && forward->responds(Op::WebViewDidStartLoad)) forward->webViewDidStartLoad(webView);
}

void WebViewProgress::webViewDidFinishLoad(WebView& webView) {
    // A proxy set while a load was running hears of it first here.
    if (listenTo(webView)) report(webView.estimatedProgress());
    const auto forward = webViewProxyDelegate.lock();
    if (forward && forward->responds(Op::WebViewDidFinishLoad)) forward->webViewDidFinishLoad(webView);
}

void WebViewProgress::webViewDidFailLoadWithError(WebView& webView, const fnd::Error& error) {
    if (listenTo(webView)) report(webView.estimatedProgress());
    const auto forward = webViewProxyDelegate.lock();
    if (forward && forward->responds(Op::WebViewDidFailLoadWithError)) forward->webViewDidFailLoadWithError(webView, error);
}

bool WebViewProgress::listenTo(WebView& webView) {
    if (listening_ == &webView) return false;
    listening_ = &webView;
    // The handler holds the proxy weakly, so the view does not keep it alive. The proxy must be
    // owned by a shared_ptr, as create() makes it, or this pointer is empty and no progress
    // arrives.
    const std::weak_ptr<WebViewProgress> weak = weak_from_this();
    webView.setProgressHandler([weak](double progress) {
        if (const auto self = weak.lock()) self->report(progress);
    });
    return true;
}

void WebViewProgress::report(double progress) {
    // Stored first, so a receiver that reads progress() sees the new value.
    progress_ = progress;
    if (const auto receiver = progressDelegate.lock()) receiver->webViewProgressUpdateProgress(*this, progress);
}

}  // namespace ui
