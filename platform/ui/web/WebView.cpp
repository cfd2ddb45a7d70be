#include "platform/ui/web/WebView.h"

#include "platform/ui/web/PageActions.h"
#include "platform/ui/web/WebViewScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"
#include "platform/ui/web/WebPageView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTask.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ui {

using Op = WebViewDelegate::Op;

namespace {

// The inner scroll view: reports content size changes to the web view.
class WebScrollView : public ScrollView {
public:
    std::function<void(gfx::Size)> onContentSize;
    std::function<void()> onScroll;

protected:
    friend class View;
    WebScrollView() = default;
    void contentOffsetDidChange() override {
        if (onScroll) {
            auto notify = onScroll;
            notify();
        }
    }
    void contentGeometryDidChange() override {
        if (onContentSize) {
            auto notify = onContentSize;
            notify(contentSize());
        }
    }
};

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += fnd::percentEscapeQueryValue(name) + "=" + fnd::percentEscapeQueryValue(value);
    }
    return out;
}

// The script of a `javascript:` link: the address is percent-decoded as browsers decode it (a
// "%" that does not start two hex digits stays as it is).
std::string javascriptLinkSource(std::string_view address) {
    const std::string_view encoded = address.substr(std::string_view("javascript:").size());
    const auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string source;
    source.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 && hexValue(encoded[i + 2]) >= 0) {
            source += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
            i += 2;
        } else {
            source += encoded[i];
        }
    }
    return source;
}

}  // namespace

WebView::WebView() = default;

WebView::~WebView() {
    if (task_) task_->cancel();
}

void WebView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    auto scroll = View::make<WebScrollView>(bounds());
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    scroll->onContentSize = [weak](gfx::Size size) {
        if (auto self = weak.lock()) self->contentSizeChanged(size);
    };
    scroll->onScroll = [weak] {
        if (auto self = weak.lock()) self->pageScrolled();
    };
    scroll->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    scroll_ = scroll;
    addSubview(scroll_);
    pageView_ = WebPageView::create(gfx::Rect{{0, 0}, bounds().size});
    pageView_->setTapHandler([weak](gfx::Point point) {
        auto self = weak.lock();
        if (!self) return;
        const gfx::Point offset = self->scroll_->contentOffset();
        self->tapPageAt({point.x - offset.x, point.y - offset.y});
    });
    scroll_->addSubview(pageView_);
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    scroll_->setFrame(bounds());
    if (page_) layOutPage(true);
}

// ---- User agent ----

const std::string& WebView::baseUserAgent() {
    static const std::string agent = "QuorvexWebView/7.0 (Mobile; CPU OS 7_0) Mobile/11A465";
    return agent;
}

std::string WebView::userAgent() const {
    if (auto registered = fnd::UserDefaults::standard().stringForKey("UserAgent"); registered && !registered->empty())
        return *registered;
    return baseUserAgent();
}

// ---- Loading ----

void WebView::loadRequest(const fnd::UrlRequest& request) { navigate(request, WebViewNavigationType::Other, -1, std::nullopt); }

void WebView::loadHTMLString(const std::string& html, const std::optional<fnd::Url>& baseURL) {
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
    return navigate(history_[static_cast<std::size_t>(historyIndex_ - 1)], WebViewNavigationType::BackForward,
                    historyIndex_ - 1, std::nullopt);
}

bool WebView::goForward() {
    if (!canGoForward()) return false;
    return navigate(history_[static_cast<std::size_t>(historyIndex_ + 1)], WebViewNavigationType::BackForward,
                    historyIndex_ + 1, std::nullopt);
}

void WebView::stopLoading() { cancelCurrent(true); }

bool WebView::clickLink(const std::string& href) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    auto url = fnd::Url::resolve(href, base);
    if (!url || !mayNavigateTo(*url, WebViewNavigationType::LinkClicked)) return false;
    return navigate(fnd::UrlRequest(*url), WebViewNavigationType::LinkClicked, -1, std::nullopt);
}

bool WebView::navigateFromScript(const std::string& href) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    auto url = fnd::Url::resolve(href, base);
    // A page's script reaches `file:` addresses only from a page of the app's own files.
    if (!url || (url->scheme() == "file" && !shownPageIsLocalFile())) return false;
    return navigate(fnd::UrlRequest(*url), WebViewNavigationType::Other, -1, std::nullopt);
}

bool WebView::submitForm(const std::string& action, const std::string& method,
                         const std::vector<std::pair<std::string, std::string>>& fields) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    const bool post = fnd::asciiLowercased(method) == "post";
    std::string target = action;
    if (!post && !fields.empty()) target += (target.find('?') == std::string::npos ? "?" : "&") + formEncode(fields);
    auto url = fnd::Url::resolve(target, base);
    if (!url || !mayNavigateTo(*url, WebViewNavigationType::FormSubmitted)) return false;
    fnd::UrlRequest request(*url);
    if (post) {
        request.method = "POST";
        request.body = formEncode(fields);
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
    }
    return navigate(request, WebViewNavigationType::FormSubmitted, -1, std::nullopt);
}

void WebView::tapPageAt(gfx::Point point) {
    if (!page_) return;
    auto keep = sharedAs<WebView>();
    page_->layOutIfNeeded();
    const gfx::Point offset = scroll_->contentOffset();
    const auto element = page_->elementAtPoint({point.x + offset.x, point.y + offset.y});
    if (!element) return;
    if (elementClickHandler_) {
        auto handler = elementClickHandler_;
        if (handler(*this, element)) return;
    }
    if (engine_ && !engine_->click(element)) return;
    activateElement(element);
}

bool WebView::activateElement(const HtmlPage::ElementPtr& element) {
    const PageAction action = defaultActionOf(element);
    switch (action.kind) {
    case PageAction::Kind::FollowLink:
        if (fnd::asciiLowercased(action.address).rfind("javascript:", 0) == 0) {
            // The page's own script: neither the app's script handler nor its record of scripts.
            auto keep = sharedAs<WebView>();
            if (engine_) engine_->evaluate(javascriptLinkSource(action.address));
            return true;
        }
        return clickLink(action.address);
    case PageAction::Kind::SubmitForm: return submitForm(action.address, action.method, action.fields);
    case PageAction::Kind::None: return false;
    }
    return false;
}

std::vector<WebView::TextRun> WebView::visibleTextRuns() const {
    if (!page_) return {};
    const gfx::Point offset = scroll_->contentOffset();
    const gfx::Rect visible{offset, scroll_->bounds().size};
    auto runs = page_->textRuns(visible);
    for (auto& run : runs) run.frame = run.frame.offsetBy(-offset.x, -offset.y);
    return runs;
}

bool WebView::mayNavigateTo(const fnd::Url& url, WebViewNavigationType type) const {
    if (url.scheme() != "file") return true;
    const bool fromApp = type == WebViewNavigationType::Other || type == WebViewNavigationType::Reload ||
                         type == WebViewNavigationType::BackForward;
    return fromApp || shownPageIsLocalFile();
}

// Decided by the address of the page shown, the one whose link or script asks, not by a load
// that may be under way.
bool WebView::shownPageIsLocalFile() const { return page_ && page_->documentURL().scheme() == "file"; }

void WebView::addBridgeScheme(const std::string& scheme, BridgeHandler handler) {
    if (handler) {
        bridges_[fnd::asciiLowercased(scheme)] = std::move(handler);
    } else {
        bridges_.erase(fnd::asciiLowercased(scheme));
    }
}

bool WebView::navigate(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                       std::optional<std::string> text) {
    auto keep = sharedAs<WebView>();
    auto d = delegate();
    if (d && d->responds(Op::WebViewShouldStartLoadWithRequestNavigationType) &&
        !d->webViewShouldStartLoadWithRequestNavigationType(*this, request, type))
        return false;
    auto bridge = bridges_.find(fnd::asciiLowercased(request.url.scheme()));
    if (bridge != bridges_.end()) {
        auto handler = bridge->second;
        handler(*this, request);
        return true;
    }
    startLoad(request, type, historyTarget, std::move(text));
    return true;
}

void WebView::cancelCurrent(bool notify) {
    if (!loading_) return;
    ++generation_;
    if (task_) task_->cancel();
    task_.reset();
    loading_ = false;
    if (notify) fail(fnd::makeUrlError(fnd::kUrlErrorCancelled, request_ ? request_->url.absoluteString() : ""));
}

void WebView::startLoad(const fnd::UrlRequest& request, WebViewNavigationType type, long historyTarget,
                        std::optional<std::string> text) {
    cancelCurrent(true);
    loading_ = true;
    const std::uint64_t generation = ++generation_;
    request_ = request;
    setProgress(0.1);
    auto d = delegate();
    if (d && d->responds(Op::WebViewDidStartLoad)) d->webViewDidStartLoad(*this);
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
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
    if (!toSend.valueForHeader("User-Agent")) toSend.setValue(userAgent(), "User-Agent");
    // Redirects come back here, so the delegate decides about each one.
    toSend.followRedirects = false;
    task_ = fnd::UrlSession::dataTask(
        toSend, [weak, generation, request, type, historyTarget, redirects](
                    const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            if (!self || self->generation_ != generation) return;
            self->task_.reset();
            if (error) {
                self->loading_ = false;
                self->fail(*error);
                return;
            }
            if (self->followRedirect(request, response, type, historyTarget, generation, redirects)) return;
            self->setProgress(0.5);
            self->commit(request, type, historyTarget, data, response.statusCode);
        });
    task_->resume();
}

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
    fnd::UrlRequest next(*target);
    // 303, and 301/302 after a POST, continue as a GET without a body, as browsers do.
    if (request.method == "GET" || response.statusCode == 307 || response.statusCode == 308) {
        next.method = request.method;
        next.body = request.body;
    }
    auto keep = sharedAs<WebView>();
    auto d = delegate();
    if (d && d->responds(Op::WebViewShouldStartLoadWithRequestNavigationType) &&
        !d->webViewShouldStartLoadWithRequestNavigationType(*this, next, WebViewNavigationType::Other)) {
        if (generation_ == generation) {
            loading_ = false;
            setProgress(1.0);
        }
        return true;
    }
    // The delegate may have started another load meanwhile: that one wins.
    if (generation_ != generation) return true;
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
        if (type == WebViewNavigationType::Reload) history_[static_cast<std::size_t>(historyTarget)] = request;
    } else {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(request);
        historyIndex_ = static_cast<long>(history_.size()) - 1;
    }
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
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

// ---- Content size ----

void WebView::showPage(const fnd::UrlRequest& request, const std::string& body, std::function<void()> finished) {
    HtmlPage::Settings settings{request.url, userAgent(), request.url.scheme() == "file"};
    pageView_->setPage(nullptr);
    engine_.reset();
    page_ = std::make_unique<HtmlPage>(body, std::move(settings));
    ++pageSerial_;
    std::weak_ptr<WebView> weak = sharedAs<WebView>();
    page_->setChangeHandler([weak] {
        if (auto self = weak.lock()) self->layOutPage();
    });
    pageView_->setPage(page_.get());
    scroll_->setContentOffset({0, -scroll_->contentInset().top});
    pageScrolled();
    layOutPage();
    if (!scriptHost_) scriptHost_ = std::make_unique<PageScriptHost>(weak);
    engine_ = std::make_unique<script::ScriptEngine>(*page_, *scriptHost_);
    engine_->runPage(page_->scripts(), std::move(finished));
}

void WebView::pageScrolled() {
    if (!page_) return;
    page_->setViewportOrigin(scroll_->contentOffset());
    if (page_->hasFixedElements()) pageView_->setNeedsDisplay();
}

void WebView::showBlankPageIfNone() {
    if (page_) return;
    showPage(fnd::UrlRequest(*fnd::Url::parse("about:blank")), "", nullptr);
}

void WebView::layOutPage(bool layoutPass) {
    const gfx::Size bounds = this->bounds().size;
    if (!page_->isLaidOut() || page_->layoutWidth() != bounds.width) {
        page_->layOut(bounds.width, bounds.height);
    } else {
        page_->layOutIfNeeded();
    }
    const gfx::Size document = page_->size();
    const gfx::Size content{std::max(bounds.width, document.width), std::max(bounds.height, document.height)};
    pageView_->setFrame({{0, 0}, content});
    pageView_->setNeedsDisplay();
    // A layout pass follows a new frame even when the bounds end where they were laid out last
    // (made small and given their height back before the pass).
    const bool resized = layoutPass || laidOutBounds_ != bounds;
    laidOutBounds_ = bounds;
    if (scroll_->contentSize() != content) {
        scroll_->setContentSize(content);
    } else if (resized) {
        // The platform sets the content size again after a new frame, and its observers hear of it
        // even when it stays the same (a page measures its web view by making it small).
        contentSizeChanged(content);
    }
}

void WebView::addContentSizeObserver(std::weak_ptr<const void> owner, ContentSizeObserver observer) {
    if (observer) observers_.push_back({std::move(owner), std::move(observer)});
}

void WebView::removeContentSizeObserver(const void* owner) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [owner](const Observer& o) { return o.owner.lock().get() == owner; }),
                     observers_.end());
}

void WebView::contentSizeChanged(gfx::Size size) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const Observer& o) { return o.owner.expired(); }),
                     observers_.end());
    auto observers = observers_;
    for (const auto& o : observers) {
        if (auto alive = o.owner.lock()) o.observer(size);
    }
}

// ---- Scripts ----

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    auto keep = sharedAs<WebView>();
    scripts_.push_back(script);
    if (scriptHandler_) {
        auto handler = scriptHandler_;
        if (auto answer = handler(*this, script)) return *answer;
    }
    showBlankPageIfNone();
    return engine_ ? engine_->evaluate(script) : std::string();
}

void WebView::navigateFrame(const fnd::UrlRequest& request) {
    auto keep = sharedAs<WebView>();
    auto d = delegate();
    if (d && d->responds(Op::WebViewShouldStartLoadWithRequestNavigationType) &&
        !d->webViewShouldStartLoadWithRequestNavigationType(*this, request, WebViewNavigationType::Other))
        return;
    auto bridge = bridges_.find(fnd::asciiLowercased(request.url.scheme()));
    if (bridge != bridges_.end()) {
        auto handler = bridge->second;
        handler(*this, request);
    }
}

}  // namespace ui
