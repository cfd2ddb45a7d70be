// The web view's loading and history: a navigation's load (text on the next turn, the rest through
// URL loading, redirects asked of the delegate), the page it commits and shows, the history
// entries, cancellation, and the progress estimate.
#include "platform/ui/web/WebView.h"

#include "platform/ui/web/WebPageView.h"
#include "platform/ui/web/WebViewPageScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

namespace ui {

using Op = WebViewDelegate::Op;

void WebView::loadRequest(const fnd::UrlRequest& request) { navigate(request, WebViewNavigationType::Other, -1, std::nullopt); }

void WebView::loadHTMLString(const std::string& html, const std::optional<fnd::Url>& baseURL) {
    // Without a base URL the page lives at about:blank. The text goes along with the navigation,
    // so startLoad commits it without asking the network, even when the base is a web address.
    fnd::UrlRequest request(baseURL ? *baseURL : *fnd::Url::parse("about:blank"));
    navigate(request, WebViewNavigationType::Other, -1, html);
}

void WebView::loadData(const std::string& data, const std::string& /*mimeType*/, const std::string& /*encoding*/,
                       const std::optional<fnd::Url>& baseURL) {
    loadHTMLString(data, baseURL);
}

void WebView::reload() {
    // A first load that never showed a page (cut short, or its redirect refused) is asked again.
    if (historyIndex_ < 0) {
        if (request_) navigate(*request_, WebViewNavigationType::Reload, -1, std::nullopt);
        return;
    }
    navigate(history_[static_cast<std::size_t>(historyIndex_)], WebViewNavigationType::Reload, historyIndex_, std::nullopt);
}

bool WebView::goBack() {
    if (!canGoBack()) return false;
    // historyIndex_ is not moved here. commit moves it once the target page has arrived, so a
    // refused or failed step back leaves the position at the page still shown.
    return navigate(history_[static_cast<std::size_t>(historyIndex_ - 1)], WebViewNavigationType::BackForward,
                    historyIndex_ - 1, std::nullopt);
}

bool WebView::goForward() {
    if (!canGoForward()) return false;
    return navigate(history_[static_cast<std::size_t>(historyIndex_ + 1)], WebViewNavigationType::BackForward,
                    historyIndex_ + 1, std::nullopt);
}

void WebView::stopLoading() { cancelCurrent(true); }

void WebView::cancelCurrent(bool notify) {
    if (!loading_) return;
    // The number goes up before the task is cancelled, so a callback or posted commit of the old
    // load finds a different generation and returns without touching the view. loading_ is cleared
    // before fail, so a delegate that stops or starts a load from there does not cancel this one a
    // second time.
    ++generation_;
    if (task_) task_->cancel();
    task_.reset();
    loading_ = false;
    if (notify) fail(fnd::makeUrlError(fnd::kUrlErrorCancelled, request_ ? request_->url.absoluteString() : ""));
}

void WebView::startLoad(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                        std::optional<std::string> text) {
    // Comes before request_ is replaced, so the cancellation error carries the address of the load
    // being cut short.
    cancelCurrent(true);
    loading_ = true;
    const std::uint64_t generation = ++generation_;
    request_ = request;
    setProgress(0.1);
    auto d = delegate();
    if (d && d->responds(Op::WebViewDidStartLoad)) d->webViewDidStartLoad(*this);
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    // An about: address has nothing to fetch: without text it commits an empty body with status
    // 200. Posting lets the caller return before the page commits, and a newer load started by
    // then makes the generation check drop it.
    if (text || request.url.scheme() == "about") {
        fnd::RunLoop::main().post([weak, generation, request, type, historyTarget, body = text.value_or("")] {
            auto self = weak.lock();
            if (self && self->generation_ == generation) self->commit(request, type, historyTarget, body, 200);
        });
        return;
    }
    sendLoad(request, type, historyTarget, generation, 0);
}

void WebView::sendLoad(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                       std::uint64_t generation, int redirects) {
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    fnd::UrlRequest toSend = request;
    // A User-Agent set on the request itself wins over the view's.
    if (!toSend.valueForHeader("User-Agent")) toSend.setValue(userAgent(), "User-Agent");
    // Redirects come back here, so the delegate decides about each one.
    toSend.followRedirects = false;
    // This can only take permission away: a request that already refuses the local network stays
    // refused, whatever the view shows.
    toSend.allowsLocalNetwork = toSend.allowsLocalNetwork && !outsideContent_;
    // The callback keeps `request`, not `toSend`, so the history entry is free of the settings
    // added here, and a reload picks up the user agent in force by then.
    task_ = fnd::UrlSession::dataTask(
        toSend, [weak, generation, request, type, historyTarget, redirects](
                    const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            self->task_.reset();
            if (error) {
                self->loading_ = false;
                // The query may carry a sign-in code: only where the page lives is logged.
                fnd::log("web view: " + request.url.scheme() + "://" + request.url.host() + request.url.path() +
                         " did not load: " + error->localizedDescription);
                self->fail(*error);
                return;
            }
            // A 404 or 500 is no error here: it commits as a page with its own body, as does a 3xx
            // answer that followRedirect leaves alone.
            if (self->followRedirect(request, response, type, historyTarget, generation, redirects)) return;
            self->setProgress(0.5);
            self->commit(request, type, historyTarget, data, response.statusCode);
        });
    task_->setMaximumBodyBytes(maximumPageBytes_);
    task_->resume();
}

// Returning true means the answer is dealt with, be it by a further load, a refusal or a newer
// navigation; false has the caller show the 3xx answer's own body. `redirects` starts at 0, so 16
// are followed and a 17th redirect answer is shown as the page.
bool WebView::followRedirect(const fnd::UrlRequest& request, const fnd::UrlResponse& response,
                             WebViewNavigationType type, long historyTarget, std::uint64_t generation, int redirects) {
    constexpr int kMaximumRedirects = 16;
    if (response.statusCode < 300 || response.statusCode > 399 || redirects >= kMaximumRedirects) return false;
    const auto location = response.valueForHeader("Location");
    const auto target = location ? fnd::Url::resolve(*location, request.url) : std::nullopt;
    if (!target) return false;
    if (target->scheme() == "file") {
        fnd::log("web view: a redirect to a file address is not followed: " + target->absoluteString());
        return false;
    }
    if (isClosedRedirect(request.url, *target)) {
        fnd::log("web view: a redirect to this machine or a private network is not followed: " + target->absoluteString());
        return false;
    }
    // Headers of the old request are not copied to the new address. The local network permission
    // is worked out again at each hop from the previous one, so a single remote address in the
    // chain takes it away for the rest.
    fnd::UrlRequest next(*target);
    // Where a page of the web sends its load is judged where the connection goes, as what the
    // page leads to is; a load that was kept from the local network stays so.
    next.allowsLocalNetwork = request.allowsLocalNetwork && !fnd::isRemoteWebAddress(request.url);
    // 303, and 301/302 after a POST, continue as a GET without a body, as browsers do.
    if (request.method == "GET" || response.statusCode == 307 || response.statusCode == 308) {
        next.method = request.method;
        next.body = request.body;
    }
    auto keep = sharedAs<WebView>();
    auto d = delegate();
    if (d && d->responds(Op::WebViewShouldStartLoadWithRequestNavigationType) &&
        !d->webViewShouldStartLoadWithRequestNavigationType(*this, next, WebViewNavigationType::Other)) {
        // A refusal ends the load with neither a finish nor a failure message, and the page shown
        // and the history stay as they were. If the delegate started another load while being
        // asked, loading_ and the progress belong to that one and are left alone.
        if (generation_ == generation) {
            loading_ = false;
            setProgress(1.0);
        }
        return true;
    }
    // The delegate may have started another load meanwhile: that one wins.
    if (generation_ != generation) return true;
    // Still the same load: the generation, type and history target carry on, and didStartLoad is
    // not sent again.
    request_ = next;
    sendLoad(next, type, historyTarget, generation, redirects + 1);
    return true;
}

void WebView::commit(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                     const std::string& body, int status) {
    auto keep = sharedAs<WebView>();
    loading_ = false;
    content_ = body;
    statusCode_ = status;
    scripts_.clear();
    pageVideoPaused_ = false;
    if (historyTarget >= 0 && historyTarget < static_cast<long>(history_.size())) {
        historyIndex_ = historyTarget;
        // The entry is replaced because redirects may have led the reload to another address.
        if (type == WebViewNavigationType::Reload) history_[static_cast<std::size_t>(historyTarget)] = request;
    } else {
        // A new page drops the entries ahead of the current one: with three entries and index 0,
        // the list is cut to one, the page is added and the index becomes 1. For the first page
        // the index is -1, so the cut leaves an empty list.
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(request);
        historyIndex_ = static_cast<long>(history_.size()) - 1;
    }
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    // A load started before the scripts are done raises the generation, so the page left behind
    // does not report that it finished.
    const std::uint64_t generation = generation_;
    // The page finishes once its scripts ran (those with a source wait for it), as its load event.
    showPage(request, body, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation) return;
        self->setProgress(1.0);
        auto d = self->delegate();
        if (d && d->responds(Op::WebViewDidFinishLoad)) d->webViewDidFinishLoad(*self);
    });
}

// Leaves the page, its text and the history alone, so the earlier page stays up after a failed
// load. Callers clear loading_ beforehand, and the view holds itself because the delegate may let
// go of it.
void WebView::fail(const fnd::Error& error) {
    auto keep = sharedAs<WebView>();
    setProgress(1.0);
    auto d = delegate();
    if (d && d->responds(Op::WebViewDidFailLoadWithError)) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    if (onProgress_) {
        auto handler = onProgress_;
        handler(progress_);
    }
}

// Shows the page and runs its scripts.
void WebView::showPage(const fnd::UrlRequest& request, const std::string& body, std::function<void()> finished) {
    HtmlPage::Settings settings{request.url, userAgent(), request.url.scheme() == "file", outsideContent_};
    // The page view holds a plain pointer to the old page and the engine works on it, so both must
    // let go before the assignment to page_ destroys it.
    pageView_->setPage(nullptr);
    engine_.reset();
    page_ = std::make_unique<HtmlPage>(body, std::move(settings));
    ++pageSerial_;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    page_->setChangeHandler([weak] {
        if (auto self = weak.lock()) self->layOutPage();
    });
    pageView_->setPage(page_.get());
    // The top of the page belongs just below the inset: with a top inset of 20 the offset is -20.
    scroll_->setContentOffset({0, -scroll_->contentInset().top});
    // Called directly because the new page needs its viewport origin even when the offset was
    // already at this value.
    pageScrolled();
    layOutPage();
    if (!scriptHost_) scriptHost_ = std::make_unique<PageScriptHost>(weak);
    script::ScriptEngine::Limits limits;
    limits.clock = scriptClock_;
    // Comes after the layout, so the first script already finds a page with sizes and positions.
    engine_ = std::make_unique<script::ScriptEngine>(*page_, *scriptHost_, std::move(limits));
    engine_->runPage(page_->scripts(), std::move(finished));
}

}  // namespace ui
