/*
 * Carries calls from a page to C++ handlers as requests to a URL scheme of the bridge's own.
 * callURL packs a name and JSON data into such a URL; the callback given to the web view unpacks
 * it, and receiveCall picks the handler by name or falls back to the default one.
 */
#include "platform/ui/web/ScriptBridge.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/ui/web/WebView.h"

#include <atomic>

namespace ui {

namespace {

// One switch shared by all bridges.
std::atomic<bool> scriptBridgeLogging{false};

}  // namespace

void ScriptBridge::enableLogging(bool on) { scriptBridgeLogging = on; }

std::shared_ptr<ScriptBridge> ScriptBridge::bridgeForWebView(const std::shared_ptr<WebView>& webView,
                                                             Handler defaultHandler) {
    std::shared_ptr<ScriptBridge> bridge(new ScriptBridge());
    bridge->defaultHandler_ = std::move(defaultHandler);
    if (webView) {
        // The weak pointer keeps this callback from owning the bridge: whoever receives the
        // returned pointer must hold it, or later calls are dropped.
        webView->addBridgeScheme(kScheme, [weak = std::weak_ptr<ScriptBridge>(bridge)](WebView&, const fnd::UrlRequest& request) {
            const auto self = weak.lock();
            if (!self) return;
            const fnd::Url& url = request.url;
            std::string name = url.path();
            // A path of "/save" becomes the handler name "save".
            if (!name.empty() && name.front() == '/') name.erase(0, 1);
            fnd::Json data;
            const std::string query = url.query().value_or("");
            // Missing, undecodable or malformed data does not stop the call: the handler then gets
            // a default-constructed Json.
            if (query.rfind("data=", 0) == 0) {
                if (auto text = fnd::percentDecode(query.substr(5))) {
                    if (auto parsed = fnd::parseJson(*text)) data = std::move(*parsed);
                }
            }
            self->receiveCall(name, data);
        });
    }
    return bridge;
}

// Registering a name again replaces its handler.
void ScriptBridge::registerHandler(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

void ScriptBridge::receiveCall(const std::string& name, const fnd::Json& data) {
    if (scriptBridgeLogging) fnd::log("WVJB RCVD: " + name + " " + data.dump());
    const auto found = handlers_.find(name);
    // The handler is copied so that it can replace its own registration while it runs.
    const Handler handler = found != handlers_.end() ? found->second : defaultHandler_;
    if (handler) handler(data);
}

std::string ScriptBridge::callURL(const std::string& name, const fnd::Json& data) {
    return std::string(kScheme) + "://call/" + name + "?data=" + fnd::percentEscapeUrlArgument(data.dump());
}

}  // namespace ui
