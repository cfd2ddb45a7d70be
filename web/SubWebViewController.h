#pragma once

#include "platform/foundation/net/Url.h"
#include "platform/ui/web/WebViewProgress.h"
#include "ui/BaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
class WebView;
}  // namespace ui

// The second in-app browser: the general browser's link policy while in push mode (every
// request loads in place otherwise), a thin progress line, a refresh button that spins during
// loads, and a share of the page currently shown. It always uses the forum layout.
class SubWebViewController : public BaseViewController,
                             public ui::WebViewDelegate,
                             public ui::WebViewProgressDelegate {
public:
    ~SubWebViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The single entry: builds the bar and loads the address.
    void setWebViewUrl(const fnd::Url& url);
    // As setWebViewUrl, loading `request` as it is (a clicked link keeps its reach).
    void setWebViewRequest(const fnd::UrlRequest& request);
    // Links then open in place instead of in new pages.
    void setWEbViewLinkTagIsNotPush() { isPushMode_ = false; }
    bool isPushMode() const { return isPushMode_; }

    // Stored, but every page uses the forum layout: reads YES.
    void setIsComeformLuntang(bool on) { storedComeformLuntang_ = on; }
    bool isComeformLuntang() const { return true; }
    void setIsComeFromSearchFunc(bool on) { isComeFromSearchFunc_ = on; }

    bool isRedirection = false;
    bool canOpenAppStore = false;

    const std::shared_ptr<ui::WebView>& subWebView();
    const std::shared_ptr<ui::View>& progressBackgroundView();
    const std::shared_ptr<ui::Label>& urlShow();
    const std::shared_ptr<ui::WebViewProgress>& progressProxy() const { return progressProxy_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }

    void shareEvent();
    void selectRightAction();
    void gaForward();
    void goBack();
    void beginAnimation();
    void moveRefreshActivity();
    void createBack();
    void backAction();

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;

    static constexpr const char* kRotationAnimationKey = "rotationAnimation";

protected:
    SubWebViewController() = default;
    friend class ui::ViewController;

private:
    void applyForumLayout();
    void openProductPage(const std::string& itemId);
    void openNativePage(const std::string& urlText);
    void popSelf();

    std::shared_ptr<ui::WebView> subWebView_;
    std::shared_ptr<ui::View> progressBackgroundView_;
    std::shared_ptr<ui::Label> urlShow_;
    std::shared_ptr<ui::WebViewProgress> progressProxy_;
    std::shared_ptr<ui::Button> refreshButton_;
    bool isPushMode_ = true;
    bool storedComeformLuntang_ = false;
    bool isComeFromSearchFunc_ = false;
};
