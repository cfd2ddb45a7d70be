// The web view's scripts evaluated for the app: the script handler answers first, the page's
// engine the rest; a blank page stands in before any page was shown.
#include "platform/ui/web/WebView.h"

#include "platform/ui/web/WebViewPageScriptHost.h"
#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/foundation/net/UrlRequest.h"

namespace ui {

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

void WebView::showBlankPageIfNone() {
    if (page_) return;
    showPage(fnd::UrlRequest(*fnd::Url::parse("about:blank")), "", nullptr);
}

}  // namespace ui
