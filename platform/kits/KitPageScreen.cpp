/*
 * Shows a web page in a screen and passes its navigations and failures to handlers set by the
 * owner. The web view is made on first use, so open may come before or after the view loads.
 */
#include "platform/kits/KitPageScreen.h"

#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/web/WebView.h"

namespace kit {

namespace {

// The code of a load cut short by the next navigation or a stop.
constexpr long kCancelledLoadCode = -999;

}  // namespace

const std::shared_ptr<ui::WebView>& KitPageScreen::webView() {
    if (!webView_) {
        webView_ = ui::WebView::create();
        // The delegate is handed over as a weak reference, so the web view does not keep its own
        // screen alive.
        webView_->setDelegate(weakAs<KitPageScreen>());
    }
    return webView_;
}

void KitPageScreen::viewDidLoad() {
    const auto& web = webView();
    web->setFrame(view()->bounds());
    web->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(web);
}

void KitPageScreen::open(const std::string& address, LinkHandler handler) {
    // The handler is set before loading so that it sees the first request too. An address that
    // does not parse loads nothing.
    handler_ = std::move(handler);
    if (const auto url = fnd::Url::parse(address)) webView()->loadRequest(fnd::UrlRequest(*url));
}

bool KitPageScreen::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                    ui::WebViewNavigationType) {
    // Without a handler, every navigation loads.
    return !(handler_ && handler_(request.url.absoluteString()));
}

void KitPageScreen::setGiveUpHandler(std::function<void()> handler) {
    giveUp_ = std::move(handler);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withTitle(
        "取消", ui::BarButtonItemStyle::Plain, weak_from_this(), [weak = weakAs<KitPageScreen>()](ui::BarButtonItem&) {
            const auto screen = weak.lock();
            if (screen && screen->giveUp_) screen->giveUp_();
        }));
}

void KitPageScreen::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    // A load cut short by the next navigation is no failure of the page.
    if (error.code == kCancelledLoadCode || !giveUp_) return;
    // Calls a copy, since the handler may replace giveUp_ or release the screen while it runs.
    const auto giveUp = giveUp_;
    giveUp();
}

}  // namespace kit
