#pragma once

// ui::ScriptBridge: the web-page script bridge. A page calls a named handler of the app by
// navigating (from its script) to "qvbridge://call/<handler>?data=<percent-encoded JSON>"; the
// bridge hands the decoded data to the handler registered under that name, or to the default
// handler. Navigations to the bridge scheme load nothing. Dropping the bridge ends its calls.
#include "platform/foundation/Json.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class WebView;

class ScriptBridge : public std::enable_shared_from_this<ScriptBridge> {
public:
    static constexpr const char* kScheme = "qvbridge";
    using Handler = std::function<void(const fnd::Json& data)>;

    // Writes every call to the console while on.
    static void enableLogging(bool on);
    static std::shared_ptr<ScriptBridge> bridgeForWebView(const std::shared_ptr<WebView>& webView, Handler defaultHandler);

    void registerHandler(const std::string& name, Handler handler);
    // A page's call as the bridge receives it; also what tests use to act as the page.
    void receiveCall(const std::string& name, const fnd::Json& data);
    // The address a page navigates to for a call.
    static std::string callURL(const std::string& name, const fnd::Json& data);

private:
    ScriptBridge() = default;
    Handler defaultHandler_;
    std::map<std::string, Handler> handlers_;
};

}  // namespace ui
