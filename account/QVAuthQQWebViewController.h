#pragma once

#include "platform/foundation/Json.h"
#include "web/QVWebViewController.h"

#include <memory>

// Told of the user centre's reply to a QQ web login.
class QVAuthQQWebViewDelegate {
public:
    virtual ~QVAuthQQWebViewDelegate() = default;
    virtual void authorizationWithWebViewValue(ui::WebView& webView, const fnd::Json& value) = 0;
};

// The current login page's QQ web login: the QQ authorisation page; QQ's redirect to the user
// centre (and any other page of that host) is asked through the API client instead of shown,
// and a dictionary reply goes to the delegate before the page closes.
class QVAuthQQWebViewController : public QVWebViewController {
public:
    void viewDidLoad() override;

    std::shared_ptr<QVAuthQQWebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVAuthQQWebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Replaces the base page's link policy.
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;

protected:
    QVAuthQQWebViewController() = default;
    friend class ui::ViewController;

private:
    void requestUserCentre(const std::string& url);
    void handleReply(const fnd::Json& reply);

    std::weak_ptr<QVAuthQQWebViewDelegate> delegate_;
};
