/*
 * Shows one web page with its own navigation buttons and a thin progress line, and requests the
 * page whenever the screen appears. Web view events pass through a progress proxy, which hands
 * page events and progress values on to this controller. The refresh button's selected state
 * doubles as the flag for a running load, so the button, the spinner and loadRequest depend on
 * each other. The views are created in viewDidLoad, and the load, history and progress methods
 * need them to exist.
 */
#include "web/CaiPiaoViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"
#include "ui/WebLoadIndicators.h"

#include <algorithm>

// The endless spin would keep the button's layer alive.
CaiPiaoViewController::~CaiPiaoViewController() { moveRefreshActivity(); }

void CaiPiaoViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    webView_ = ui::WebView::create(view()->bounds());
    webView_->scrollView()->setBounces(false);
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                  ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                  ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(webView_);
    // The proxy, not the controller, is the web view's delegate. The finish and fail handlers
    // below are reached only through webViewProxyDelegate, so replacing the web view's delegate
    // would cut off both them and the progress updates.
    progressProxy_ = ui::WebViewProgress::create();
    webView_->setDelegate(progressProxy_);
    progressProxy_->webViewProxyDelegate = weakAs<CaiPiaoViewController>();
    progressProxy_->progressDelegate = weakAs<CaiPiaoViewController>();

    progressBGView_ = ui::View::create({0, 0, 5, 2});
    progressBGView_->setBackgroundColor(gfx::Color::rgb255(0, 122, 255, 1));
    progressBGView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(progressBGView_);

    const std::weak_ptr<CaiPiaoViewController> weak = weakAs<CaiPiaoViewController>();
    // Wraps a member function in a closure that holds the controller weakly, so a button does not
    // keep the screen alive and a late tap on a destroyed screen does nothing.
    const auto call = [weak](void (CaiPiaoViewController::*action)()) {
        return [weak, action] {
            if (const auto self = weak.lock()) ((*self).*action)();
        };
    };
    setLeftNavigationItemBarWithImg(std::nullopt, std::nullopt, call(&CaiPiaoViewController::leftButtonEvent), weak,
                                    {25, 25});
    const double side = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 40 : 25;
    addRightNavigationItemBarWithImg("refreshBar", "refreshBar", call(&CaiPiaoViewController::loadRequest), weak,
                                     {side, 25});
    addRightNavigationItemBarWithImg("web_go", "web_go", call(&CaiPiaoViewController::gaForward), weak, {side, 25});
    addRightNavigationItemBarWithImg("web_back", "web_back", call(&CaiPiaoViewController::goBack), weak, {side, 25});

    // The opener has to call setUrl before the view loads for this choice to see it. A later
    // setUrl changes what the next loadRequest fetches, but not the flags set here.
    if (url_) {
        barExit = true;
    } else {
        barToHiddenCustom = true;
        url_ = AppConfig::sharedManager().caipiaoHome();
    }
}

// Runs on every appearance, so coming back from a screen pushed on top requests url_ again, not
// the page the user had browsed to.
void CaiPiaoViewController::viewDidAppear(bool animated) {
    SettingBaseViewController::viewDidAppear(animated);
    loadRequest();
}

void CaiPiaoViewController::loadRequest() {
    if (!navRightBar || navRightBar->isSelected()) return;  // a load is running
    navRightBar->setSelected(true);
    beginAnimation();
    // The user agent is updated before the request is issued; link clicks get the same update in
    // the should-start handler.
    Common::updateUserAgentWithIsShutDown(false);
    setProgressLineWidth(*progressBGView_, 0);
    if (const auto address = fnd::Url::parse(url_.value_or(""))) webView_->loadRequest(fnd::UrlRequest(*address));
}

void CaiPiaoViewController::gaForward() { webView_->goForward(); }
void CaiPiaoViewController::goBack() { webView_->goBack(); }

void CaiPiaoViewController::beginAnimation() { spinRefreshButton(*navRightBar); }

// The destructor calls this too, possibly before any bar button exists, hence the null check.
void CaiPiaoViewController::moveRefreshActivity() {
    if (navRightBar) stopRefreshButton(*navRightBar);
}

void CaiPiaoViewController::leftButtonEvent() {
    // Cleared before the pop starts, so code that runs during the transition already sees false.
    barToHiddenCustom = false;
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

bool CaiPiaoViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                                            ui::WebViewNavigationType type) {
    if (type == ui::WebViewNavigationType::LinkClicked) Common::updateUserAgentWithIsShutDown(false);
    return true;
}

void CaiPiaoViewController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    progressBGView_->setAlpha(1);
    // The line never shrinks while a load advances: on a view 320 wide, progress 0.5 draws 160,
    // and a later 0.25 would ask for 80 but stays at 160. Only loadRequest and a failure set it
    // back to 0.
    growProgressLine(progressBGView_, std::max(progressBGView_->frame().size.width, progress * view()->bounds().size.width),
                     progress == 1);
}

void CaiPiaoViewController::webViewDidFinishLoad(ui::WebView& webView) {
    enableHistoryButtons(navigationItem(), webView);
    moveRefreshActivity();
    fnd::log(fnd::stringWithFormat("UserAgent = %@", webView.stringByEvaluatingJavaScriptFromString("navigator.userAgent")));
    // Fills the line to the full width whatever progress was last reported.
    growProgressLine(progressBGView_, view()->bounds().size.width);
}

void CaiPiaoViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    moveRefreshActivity();
    fnd::log(fnd::stringWithFormat("fail==%@", error.localizedDescription));
    setProgressLineWidth(*progressBGView_, 0);
    // Only a timeout is shown to the user; other failures are just logged.
    if (error.code == -1001) showToast(*this, fnd::Json(kTimeoutText));
}
