/*
 * Drives a web view that is its own web delegate, scroll delegate and refresh-header delegate. An
 * address is stored in webURL_ and loaded by loadPage; the web events then set reloading_, update
 * the header and pass a state to the block and the delegate. Scroll events go to the header, which
 * calls back here when a pull should refresh. Finish and failure share endLoading, so the header
 * is released on both paths.
 */
#include "web/PullRefreshWebview.h"

#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "web/WebPageNight.h"

std::shared_ptr<PullRefreshWebview> PullRefreshWebview::create(const gfx::Rect& frame) {
    return make<PullRefreshWebview>(frame);
}

// The load starts before the caller can set a block or delegate. A caller that needs the state of
// an address that cannot be parsed uses the other create, sets its receivers and then calls
// loadPullwebWithURL.
std::shared_ptr<PullRefreshWebview> PullRefreshWebview::create(const gfx::Rect& frame, const std::string& urlString) {
    auto view = make<PullRefreshWebview>(frame);
    view->webURL_ = urlString;
    view->loadPage();
    return view;
}

PullRefreshWebview::~PullRefreshWebview() = default;

void PullRefreshWebview::initWithFrame(const gfx::Rect& frame) {
    ui::WebView::initWithFrame(frame);
    const auto& scroll = scrollView();
    if (!refreshHeaderView_) {
        const gfx::Rect area = scroll->bounds();
        refreshHeaderView_ =
            EGORefreshTableHeaderView::create({0, -area.size.height, area.size.width, area.size.height});
        refreshHeaderView_->delegate = sharedAs<PullRefreshWebview>();
        refreshHeaderView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
        scroll->addSubview(refreshHeaderView_);
    }
    setOpaque(false);
    ui::bindBackgroundColor(sharedAs<PullRefreshWebview>(), "BG");
    ui::bindBackgroundColor(scroll, "BG");
    setScalesPageToFit(true);
    setClipsToBounds(true);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                        ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                        ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    setDelegate(sharedAs<PullRefreshWebview>());
    scroll->setDelegate(sharedAs<PullRefreshWebview>());
}

void PullRefreshWebview::loadPullwebWithURL(const std::string& urlString) {
    webURL_ = urlString;
    loadPage();
}

void PullRefreshWebview::reloadData() { loadPage(); }

void PullRefreshWebview::loadPage() {
    const auto url = webURL_ ? fnd::Url::parse(*webURL_) : std::nullopt;
    // A missing address and one that does not parse end the same way: kFailed is reported with no
    // kStarted before it, and webLoaded_ keeps its value.
    if (!url) {
        reportState(kFailed);
        return;
    }
    // Records that a load was requested, not that it succeeded; a later failure leaves it true.
    webLoaded_ = true;
    fnd::UrlRequest request(*url);
    request.cachePolicy = fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutInterval = kLoadTimeout;
    loadRequest(request);
}

void PullRefreshWebview::setRefreshTime(std::optional<fnd::Date> date) {
    // Stored first, because the header fetches the date back through
    // egoRefreshTableHeaderDataSourceLastUpdated.
    refreshTime_ = date;
    refreshHeaderView_->refreshLastUpdatedDate();
}

void PullRefreshWebview::resetRefreshScrollView() {
    refreshHeaderView_->egoRefreshScrollViewDataSourceDidFinishedLoading(*scrollView());
}

// The block is called before the delegate. The local shared pointer keeps the delegate alive
// during its call.
void PullRefreshWebview::reportState(long state) {
    if (webViewLoadState_) webViewLoadState_(state);
    const auto receiver = pullDelegate();
    if (receiver && receiver->responds(PullWebviewDelegate::Op::PullWebviewStateAndWebview)) {
        receiver->pullWebviewState(state, *this);
    }
}

// Reloads the page now on display, which may be one reached by a link, whereas reloadData goes
// back to the address in webURL_.
void PullRefreshWebview::egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView&) { reload(); }

bool PullRefreshWebview::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                         ui::WebViewNavigationType type) {
    // Only link clicks are put to the delegate; other navigation, including the request made by
    // loadPage, goes ahead unasked.
    if (type != ui::WebViewNavigationType::LinkClicked) return true;
    const auto receiver = pullDelegate();
    if (receiver && receiver->responds(PullWebviewDelegate::Op::ShouldStartLoadWithRequestNavigationType)) {
        return receiver->shouldStartLoadWithRequest(request, type);
    }
    return true;
}

void PullRefreshWebview::webViewDidStartLoad(ui::WebView&) {
    reloading_ = true;
    reportState(kStarted);
}

void PullRefreshWebview::endLoading() {
    // Cleared before the header is reset, so the header is told that loading is over if it asks.
    // The refresh time moves after a failed load as well.
    reloading_ = false;
    resetRefreshScrollView();
    setRefreshTime(Common::getNowDate());
}

void PullRefreshWebview::webViewDidFinishLoad(ui::WebView& webView) {
    webnight::turnOffCacheModel();
    endLoading();
    reportState(kFinished);
    // Night styling comes after the state report, so receivers of kFinished run before these
    // scripts.
    webnight::applyWhenNight(webView, webnight::pullRefreshScripts());
}

void PullRefreshWebview::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    fnd::log(fnd::stringWithFormat("load page error:%@", error.localizedDescription));
    endLoading();
    reportState(kFailed);
}

void PullRefreshWebview::scrollViewDidScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->egoRefreshScrollViewDidScroll(scrollView);
}

void PullRefreshWebview::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->egoRefreshScrollViewDidEndDragging(scrollView);
}

// The end of an animated scroll is passed on like the release of a drag, so the header makes the
// same check for both.
void PullRefreshWebview::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    refreshHeaderView_->egoRefreshScrollViewDidEndDragging(scrollView);
}
