/*
 * Loads the authorisation page, then judges the navigations the web view asks about: ordinary
 * pages go ahead, while a user centre address is cancelled and requested through QVAPIHelper
 * instead. The parsed reply reaches handleReply, which passes a JSON object to the delegate and
 * pops the page, or shows a message and reloads for another shape.
 */
#include "account/QVAuthQQWebViewController.h"

#include "account/QQWebAuthorization.h"
#include "net/QVAPIHelper.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"

void QVAuthQQWebViewController::viewDidLoad() {
    QVWebViewController::viewDidLoad();
    loadWebViewWithURL(fnd::Url::parse(QQWebAuthorization::authorizeURL()));
}

bool QVAuthQQWebViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&,
                                                                                const fnd::UrlRequest& request,
                                                                                ui::WebViewNavigationType) {
    // The string from withDeviceId serves both the test and the API request; a navigation that is
    // let through keeps its own request unchanged.
    const std::string url = QQWebAuthorization::withDeviceId(request.url.absoluteString());
    if (!QQWebAuthorization::isUserCenterPage(url)) return true;
    requestUserCentre(url);
    return false;
}

void QVAuthQQWebViewController::requestUserCentre(const std::string& url) {
    auto& helper = QVAPIHelper::sharedInstance();
    // The success block holds the page until the reply is handled; the error block does not.
    const auto page = sharedAs<QVAuthQQWebViewController>();
    const std::weak_ptr<QVAuthQQWebViewController> weak = page;
    helper.jsonParser()
        .deserializePromise(helper.requestWithVerb("GET", url, "", nullptr, nullptr, nullptr))
        .then([page](const fnd::Json& reply) { page->handleReply(reply); },
              [weak](const fnd::Error& error) {
                  // A failed request is reported even if the page has gone; a page that is still
                  // alive reloads so the login can be tried again.
                  QVAPIHelper::sharedInstance().handleApiError(error);
                  if (const auto self = weak.lock()) self->webView()->reload();
              });
}

void QVAuthQQWebViewController::handleReply(const fnd::Json& reply) {
    if (!reply.is_object()) {
        QVAPIHelper::sharedInstance().handleApiMsg(fnd::Json("授权失败，数据格式不正确"));
        webView()->reload();
        return;
    }
    // With no delegate left the reply is dropped and the page stays open, since the pop comes
    // after this return.
    const auto delegate = delegate_.lock();
    if (!delegate) return;
    delegate->authorizationWithWebViewValue(*webView(), reply);
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
