// The web view's navigation policy: every navigation asks the delegate first and reaches the
// bridge schemes before anything loads; links, forms and scripts resolve against the page shown;
// `file:` addresses only when the app asks or a page of the app's own files leads there.
#include "platform/ui/web/WebView.h"

#include "platform/ui/web/PageActions.h"
#include "platform/ui/web/WebViewPageScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"

#include <string_view>

namespace ui {

using Op = WebViewDelegate::Op;

namespace {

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
    using fnd::hexDigitValue;
    std::string source;
    source.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && hexDigitValue(encoded[i + 1]) >= 0 &&
            hexDigitValue(encoded[i + 2]) >= 0) {
            source += static_cast<char>(hexDigitValue(encoded[i + 1]) * 16 + hexDigitValue(encoded[i + 2]));
            i += 2;
        } else {
            source += encoded[i];
        }
    }
    return source;
}

// A navigation a page asks for (a link, a form, its script). What a page of the web leads to
// reaches no address of this machine or a private network, judged where each connection goes
// (a name that resolves there, a redirect) as well as by the address written; the app's own
// pages keep their reach.
fnd::UrlRequest requestLedBy(const HtmlPage* page, const fnd::Url& url) {
    fnd::UrlRequest request(url);
    request.allowsLocalNetwork = !(page && fnd::isRemoteWebAddress(page->documentURL()));
    return request;
}

}  // namespace

bool WebView::clickLink(const std::string& href) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    auto url = fnd::Url::resolve(href, base);
    if (!url || !mayNavigateTo(*url, WebViewNavigationType::LinkClicked)) return false;
    return navigate(requestLedBy(page_.get(), *url), WebViewNavigationType::LinkClicked, -1, std::nullopt);
}

bool WebView::navigateFromScript(const std::string& href) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    auto url = fnd::Url::resolve(href, base);
    // A page's script reaches `file:` addresses only from a page of the app's own files.
    if (!url || (url->scheme() == "file" && !shownPageIsLocalFile()) || isClosedToHost(*url)) return false;
    return navigate(requestLedBy(page_.get(), *url), WebViewNavigationType::Other, -1, std::nullopt);
}

bool WebView::submitForm(const std::string& action, const std::string& method,
                         const std::vector<std::pair<std::string, std::string>>& fields) {
    const fnd::Url base = page_ ? page_->baseURL() : request_ ? request_->url : *fnd::Url::parse("about:blank");
    const bool post = fnd::asciiLowercased(method) == "post";
    std::string target = action;
    if (!post && !fields.empty()) target += (target.find('?') == std::string::npos ? "?" : "&") + formEncode(fields);
    auto url = fnd::Url::resolve(target, base);
    if (!url || !mayNavigateTo(*url, WebViewNavigationType::FormSubmitted)) return false;
    fnd::UrlRequest request = requestLedBy(page_.get(), *url);
    if (post) {
        request.method = "POST";
        request.body = formEncode(fields);
        request.setValue("application/x-www-form-urlencoded", "Content-Type");
    }
    return navigate(request, WebViewNavigationType::FormSubmitted, -1, std::nullopt);
}

bool WebView::activateElement(const HtmlPage::ElementPtr& element) {
    const PageAction action = defaultActionOf(element);
    switch (action.kind) {
    case PageAction::Kind::FollowLink:
        if (fnd::asciiLowercased(action.address).rfind("javascript:", 0) == 0) {
            // The page's own script: neither the app's script handler nor its record of scripts.
            auto keep = sharedAs<WebView>();
            if (engine_) engine_->runLinkScript(javascriptLinkSource(action.address));
            return true;
        }
        return clickLink(action.address);
    case PageAction::Kind::SubmitForm: return submitForm(action.address, action.method, action.fields);
    case PageAction::Kind::None: return false;
    }
    return false;
}

bool WebView::mayNavigateTo(const fnd::Url& url, WebViewNavigationType type) const {
    if (isClosedToHost(url)) return false;
    if (url.scheme() != "file") return true;
    const bool fromApp = type == WebViewNavigationType::Other || type == WebViewNavigationType::Reload ||
                         type == WebViewNavigationType::BackForward;
    return fromApp || shownPageIsLocalFile();
}

// Decided by the address of the page shown, the one whose link or script asks, not by a load
// that may be under way.
bool WebView::shownPageIsLocalFile() const { return page_ && page_->documentURL().scheme() == "file"; }

bool WebView::isClosedToHost(const fnd::Url& url) const {
    if (!url.isHttp()) return false;
    const bool closed = (outsideContent_ && fnd::isLocalNetworkHost(url.host())) ||
                        (page_ && fnd::isRemoteWebAddress(page_->documentURL()) && fnd::isLoopbackHost(url.host()));
    if (closed) fnd::log("web view: this page may not lead to this machine or a private network: " + url.absoluteString());
    return closed;
}

bool WebView::isClosedRedirect(const fnd::Url& from, const fnd::Url& to) const {
    if (!to.isHttp()) return false;
    return (outsideContent_ && fnd::isLocalNetworkHost(to.host())) ||
           (fnd::isRemoteWebAddress(from) && fnd::isLoopbackHost(to.host()));
}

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

void WebView::navigateFrame(const fnd::UrlRequest& request) {
    if (isClosedToHost(request.url)) return;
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
