#include "web/WebViewController.h"

#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/View.h"
#include "platform/ui/web/WebView.h"
#include "web/BrowserSupport.h"
#include "web/Router.h"

// The link policy, first matching rule:
// 1. a store link not clicked by the user: the product page instead;
// 2. one of the service's own native pages not clicked by the user: this page goes, the
//    router opens the native screen;
// 3. anything else not clicked loads in place;
// 4. a clicked link opens a new browser page.
bool WebViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                        ui::WebViewNavigationType type) {
    const std::string& text = request.url.absoluteString();
    fnd::log(fnd::stringWithFormat("____%@", text));
    const bool clicked = type == ui::WebViewNavigationType::LinkClicked;
    if (!clicked) {
        if (const auto itemId = browser::appStoreItemId(text)) {
            openProductPage(*itemId);
            return false;
        }
        if (browser::isOwnNativePage(text)) {
            openNativePage(text);
            return false;
        }
        isRedirection = true;
        return true;
    }
    openClickedLink(request);
    return false;
}

void WebViewController::popSelf() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void WebViewController::openProductPage(const std::string& itemId) {
    if (browser::foundationVersionNumber() > browser::kProductPageFoundationVersion) {
        const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
        browser::loadProductPage(itemId, [weak](const std::shared_ptr<svc::StoreProductViewController>& product, bool ok) {
            const auto self = weak.lock();
            if (!self) return;
            Common::hideWaitingOnViewControl(self);
            if (!self->view()->window() || !ok || !self->canOpenAppStore) return;
            self->presentViewController(product, true, [weak] {
                if (const auto page = weak.lock()) page->popSelf();
                browser::sendDimmingViewToBack();
            });
        });
        return;
    }
    // Older systems: the page goes first, the live-schedule tab presents the product page.
    const auto self = sharedAs<WebViewController>();
    fnd::RunLoop::main().postAfter(0.5, [self] { self->popSelf(); });
    fnd::RunLoop::main().postAfter(1, [self, itemId] {
        browser::loadProductPage(itemId, [self](const std::shared_ptr<svc::StoreProductViewController>& product, bool ok) {
            Common::hideWaitingOnViewControl(self);
            const auto presenter = browser::liveScheduleNavigation();
            if (!ok || !presenter) return;
            presenter->presentViewController(product, true, [] { browser::sendDimmingViewToBack(); });
        });
    });
}

void WebViewController::openNativePage(const std::string& urlText) {
    if (browser::foundationVersionNumber() > browser::kRouterAtOnceFoundationVersion) {
        popSelf();
        Router::displayWebViewOrNativeFromURLString(urlText);
        return;
    }
    const auto self = sharedAs<WebViewController>();
    fnd::RunLoop::main().postAfter(1, [self] { self->popSelf(); });
    fnd::RunLoop::main().postAfter(2, [urlText] { Router::displayWebViewOrNativeFromURLString(urlText); });
}

void WebViewController::openClickedLink(const fnd::UrlRequest& request) {
    auto page = ui::ViewController::create<WebViewController>();
    page->data = request.url;
    page->noHaveToolBar = true;
    // A link of a page of the web (its request kept from the local network) opens as outside
    // content: the new page reaches no more than the link would have in place.
    page->showsOutsideContent = showsOutsideContent || !request.allowsLocalNetwork;
    if (const auto navigation = navigationController()) navigation->pushViewController(page, true);
}
