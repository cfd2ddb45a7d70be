#pragma once

// What the page's script engine asks of the web view (see script/ScriptHost.h). Included only
// by the web view's own files.
#include "platform/ui/web/WebView.h"
#include "platform/ui/web/script/ScriptHost.h"

namespace ui {

class WebView::PageScriptHost : public script::ScriptHost {
public:
    explicit PageScriptHost(std::weak_ptr<WebView> view) : view_(std::move(view)) {}

    std::string userAgent() const override;
    gfx::Point scrollOffset() const override;
    gfx::Size viewportSize() const override;
    // Navigations, clicks and history steps run on the next turn of the main loop, as on the
    // platform: the script that asked finishes first.
    void navigate(const std::string& address, WebViewNavigationType type, bool mainFrame) override;
    void activate(const std::shared_ptr<litehtml::element>& element) override;
    void historyGo(int steps) override;
    void load(const std::string& address, const fnd::Url& page, Loaded done) override;
    void setVideoPaused(bool paused) override;

private:
    std::weak_ptr<WebView> view_;
};

}  // namespace ui
