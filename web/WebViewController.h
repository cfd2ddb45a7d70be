#pragma once

#include "platform/foundation/files/Bytes.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/web/WebViewProgress.h"
#include "ui/BaseViewController.h"
#include "ui/ScreensByName.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace fnd {
class Timer;
struct UrlRequest;
}  // namespace fnd
namespace ui {
class Button;
class View;
class WebView;
}  // namespace ui
class DirectionMPMoviePlayerViewController;

// What the in-app browser shows: a URL, a URL text, or a document's bytes.
using WebViewData = std::variant<std::monostate, std::string, fnd::Url, fnd::Bytes>;

// The in-app browser: any address the program has no native screen for, with a progress bar,
// back, forward, refresh and share buttons, night styling of the loaded page and a link policy
// (App Store links to the product page, the service's own native pages to the router, every
// clicked link into a new browser page).
class WebViewController : public BaseViewController,
                          public ui::WebViewDelegate,
                          public ui::WebViewProgressDelegate,
                          public ScreenParameters {
public:
    // The page to load: "url".
    void setScreenParameters(const fnd::Json& parameters) override;
    ~WebViewController() override;

    // Set before the page is shown.
    WebViewData data;
    std::optional<std::string> shareTitle;
    std::optional<std::string> fileName;
    bool noHaveToolBar = false;
    bool isToPlayVideo = false;

    bool isRedirection = false;
    bool canOpenAppStore = false;
    // The page is a link a stranger wrote: its web view, and the pages of the links clicked
    // there, show outside content (see ui::WebView).
    bool showsOutsideContent = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::shared_ptr<ui::View>& progressBGView() const { return progressBGView_; }
    const std::shared_ptr<ui::View>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::Button>& toolBarShareButton() const { return shareButton_; }
    const std::shared_ptr<ui::WebViewProgress>& progressProxy() const { return progressProxy_; }
    // The address the page shares.
    const std::string& shareURL() const { return shareURL_; }

    // ---- Bar actions ----
    void clickMoreAction();
    void clickRefreshAction();
    void clickGoForwardAction();
    void clickGoBackAction();
    void barBtnEvent();
    void shareEvent();
    // A left "返回" button that dismisses the page.
    void createBack();
    void backAction();

    // ---- Video ----
    void startUpdateTimer();
    void stopUpdateTimer();
    void setVideoAutoPlay();
    void pushToVideoVCWithURL(const std::string& urlText);
    void myMovieFinishedCallback();

    void loadWebViewData();

    // The share title without its bold and span tags (missing: empty).
    static std::string cleanShareTitle(const std::optional<std::string>& title);

    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) override;
    void webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) override;

protected:
    WebViewController() = default;
    friend class ui::ViewController;

private:
    void buildViews();
    void attachProgressProxy();
    void openProductPage(const std::string& itemId);
    void openNativePage(const std::string& urlText);
    void openClickedLink(const fnd::UrlRequest& request);
    void popSelf();

    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<ui::View> progressBGView_;
    std::shared_ptr<ui::View> toolBar_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::WebViewProgress> progressProxy_;
    std::shared_ptr<fnd::Timer> autoPlayTimer_;
    std::shared_ptr<DirectionMPMoviePlayerViewController> mpPlayerController_;
    std::string shareURL_;
    bool loadFinished_ = false;
};
