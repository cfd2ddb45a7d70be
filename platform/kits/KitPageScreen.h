#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/web/WebViewDelegate.h"

namespace ui {
class WebView;
}  // namespace ui

namespace kit {

// A screen of an outside kit's own: a web view filling it that shows one of the partner's pages.
// The kit sees every navigation first (its link handler): a link it takes is not loaded. Create
// with ui::ViewController::create<KitPageScreen>(). Main thread only.
class KitPageScreen : public ui::ViewController, public ui::WebViewDelegate {
public:
    // True when the kit took the address (it is then not loaded).
    using LinkHandler = std::function<bool(const std::string& address)>;

    std::string className() const override { return "KitPageScreen"; }

    // Loads the address, handing every navigation to `handler` first.
    void open(const std::string& address, LinkHandler handler);
    // Lets the user leave the page by a "取消" button on its navigation bar: the button, and a
    // page that fails to load (not one cut short by the next navigation), call `handler`.
    void setGiveUpHandler(std::function<void()> handler);
    const std::shared_ptr<ui::WebView>& webView();

    void viewDidLoad() override;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView& webView, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const fnd::Error& error) override;

private:
    std::shared_ptr<ui::WebView> webView_;
    LinkHandler handler_;
    std::function<void()> giveUp_;
};

}  // namespace kit
