/*
 * Shows one web address in a web view with a spinner laid over it. init builds the web view,
 * viewDidLoad attaches it to the page and starts the stored address, and from then on the web
 * view's delegate calls drive the spinner and loadFinish_. A navigation is first put to the
 * should-start method, which lets it run or cancels it and gives the address to Router.
 */
#include "web/QVWebViewController.h"

#include "platform/foundation/net/UrlRequest.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"
#include "web/Router.h"
#include "web/RouterHosts.h"
#include "web/WebPageNight.h"

void QVWebViewController::init() {
    QVViewController::init();
    webView_ = ui::WebView::create();
    webView_->setScalesPageToFit(true);
    webView_->setOpaque(false);
    ui::bindBackgroundColor(webView_, "BG");
    ui::bindBackgroundColor(webView_->scrollView(), "BG");
}

void QVWebViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    // The delegate is set before the load at the end of this method, so the first request already
    // passes the should-start check.
    webView_->setDelegate(sharedAs<QVWebViewController>());
    // The handler holds the page weakly, since a strong reference would let the page's own
    // navigation item keep it alive.
    const std::weak_ptr<QVWebViewController> weak = sharedAs<QVWebViewController>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Refresh, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->refresh();
        }));
    webView_->setFrame(view()->bounds());
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(webView_);
    activityController_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityController_->setHidesWhenStopped(true);
    activityController_->setFrame(view()->bounds());
    activityController_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // Added after the web view so that the spinner lies above it.
    view()->addSubview(activityController_);
    // The address and isOpenAli are read here once. An address set later loads only through
    // loadWebViewWithURL.
    if (webURL_ && !isOpenAli_) loadWebViewWithURL(webURL_);
}

void QVWebViewController::loadWebViewWithURL(const std::optional<fnd::Url>& url) {
    if (!url) return;
    loadFinish_ = false;
    webView_->loadRequest(fnd::UrlRequest(*url));
}

void QVWebViewController::refresh() { webView_->reload(); }

void QVWebViewController::clearWebView() {
    // Set before the empty page loads, so a failure reported for the page being dropped passes the
    // check in webViewDidFailLoadWithError and stops the spinner.
    loadFinish_ = true;
    webView_->loadHTMLString("", std::nullopt);
}

bool QVWebViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                          ui::WebViewNavigationType type) {
    const std::string& text = request.url.absoluteString();
    const std::string liveHost = RouterHosts::textLiveWebHost();
    // Four conditions must hold before the router takes over. The empty test on liveHost matters
    // because find("") succeeds at 0 in any text, which would keep every page here. A clicked link
    // stays in this web view, while a redirect to a forum topic goes native. Leaving out kWebPage
    // stops the router from opening a browser page for an address that is already loading in one.
    const bool ownNativePage = RouterHosts::isOwnSiteURL(text) &&
                               (liveHost.empty() || text.find(liveHost) == std::string::npos) &&
                               type != ui::WebViewNavigationType::LinkClicked &&
                               Router::nativeTypesAsWebURL(text) != Router::kWebPage;
    if (!ownNativePage) return true;
    Router::displayWebViewOrNativeFromURLString(text);
    // Cancels the load, so the page does not open both natively and here.
    return false;
}

void QVWebViewController::webViewDidStartLoad(ui::WebView&) { activityController_->startAnimating(); }

void QVWebViewController::webViewDidFinishLoad(ui::WebView& webView) {
    loadFinish_ = true;
    activityController_->stopAnimating();
    webnight::applyWhenNight(webView, webnight::browserScripts());
}

void QVWebViewController::webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error&) {
    // A failing sub-request of a running load leaves the spinner turning.
    if (webView.isLoading() && !loadFinish_) return;
    activityController_->stopAnimating();
}
