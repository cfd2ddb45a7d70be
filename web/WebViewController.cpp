#include "web/WebViewController.h"

#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/web/WebView.h"

void WebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    webView_ = ui::WebView::create(view()->bounds());
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(webView_);
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle("返回", ui::BarButtonItemStyle::Plain, weak,
                                                                         [weak](ui::BarButtonItem&) {
                                                                             if (const auto self = weak.lock()) {
                                                                                 self->goBack();
                                                                             }
                                                                         })});
}

void WebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (loaded_ || !data) return;
    if (const auto url = fnd::Url::parse(*data)) {
        loaded_ = true;
        webView_->loadRequest(fnd::UrlRequest(*url));
    }
}

void WebViewController::goBack() {
    const auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(true);
    } else {
        dismissViewControllerAnimated(true);
    }
}
