/*
 * Keeps a web view as tall as its content. A change of the content size resizes the frame and then
 * runs the same steps as a finished load, so the owner's callback and the night scripts follow
 * both events. The view acts as its own delegate.
 */
#include "web/QVCommonWebView.h"

#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "web/WebPageNight.h"

void QVCommonWebView::initWithFrame(const gfx::Rect& frame) {
    ui::WebView::initWithFrame(frame);
    setDelegate(sharedAs<QVCommonWebView>());
    scrollView()->setScrollsToTop(false);
    setOpaque(false);
    ui::bindBackgroundColor(sharedAs<QVCommonWebView>(), "BG");
    ui::bindBackgroundColor(scrollView(), "BG");
    // The observation ends with the view (the owner is the view itself).
    const std::weak_ptr<QVCommonWebView> weak = sharedAs<QVCommonWebView>();
    addContentSizeObserver(weak, [weak](gfx::Size size) {
        if (const auto self = weak.lock()) self->contentHeightChanged(size.height);
    });
}

void QVCommonWebView::contentHeightChanged(double height) {
    gfx::Rect area = frame();
    area.size.height = height;
    // The frame is set before loadFinshed runs, so an owner that reads the height in the callback
    // gets the new one.
    setFrame(area);
    webViewDidFinishLoad(*this);
}

void QVCommonWebView::webViewDidFinishLoad(ui::WebView& webView) {
    webnight::turnOffCacheModel();
    if (loadFinshed) loadFinshed();
    webnight::applyWhenNight(webView, webnight::jqueryScripts());
}

void QVCommonWebView::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) {
    const auto keep = sharedAs<QVCommonWebView>();  // the superview may hold the last reference
    removeFromSuperview();
    if (loadFinshed) loadFinshed();
}
