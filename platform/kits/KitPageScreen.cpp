#include "platform/kits/KitPageScreen.h"

#include "platform/foundation/net/Url.h"
#include "platform/ui/web/WebView.h"

namespace kit {

const std::shared_ptr<ui::WebView>& KitPageScreen::webView() {
    if (!webView_) {
        webView_ = ui::WebView::create();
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
    handler_ = std::move(handler);
    if (const auto url = fnd::Url::parse(address)) webView()->loadRequest(fnd::UrlRequest(*url));
}

bool KitPageScreen::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                    ui::WebViewNavigationType) {
    return !(handler_ && handler_(request.url.absoluteString()));
}

}  // namespace kit
