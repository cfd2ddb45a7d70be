#pragma once

#include "platform/ui/web/WebViewDelegate.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

class AuthQQDelegate;

namespace ui {
class WebView;
}

// The older QQ web login: the QQ authorisation page in a web view. When QQ sends the user
// back to the user centre, the page asks the user centre itself (with the device id added),
// off the main thread, and hands the site's user to its delegate; an answer that is not a
// dictionary is shown in the web view instead, and one that names no site user or open id (or
// reports another status than success) is a refusal: its "info" is shown and QQ's page reloads.
class AuthQQWebview : public BaseViewController, public ui::WebViewDelegate {
public:
    void viewDidLoad() override;

    void setDelegate(std::weak_ptr<AuthQQDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;

    // How long the exchange with the user centre may take.
    static constexpr double kExchangeTimeout = 12;

protected:
    AuthQQWebview() = default;
    friend class ui::ViewController;

private:
    void exchange(const std::string& url);
    void handleExchangeAnswer(const std::string& url, const std::optional<fnd::Json>& answer);

    std::shared_ptr<ui::WebView> webView_;
    std::weak_ptr<AuthQQDelegate> delegate_;
    // The address the page loads itself after an answer that was not a dictionary.
    std::optional<std::string> letThrough_;
};
