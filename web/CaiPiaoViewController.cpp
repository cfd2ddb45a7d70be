#include "web/CaiPiaoViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"

#include <limits>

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
    progressProxy_ = ui::WebViewProgress::create();
    webView_->setDelegate(progressProxy_);
    progressProxy_->webViewProxyDelegate = weakAs<CaiPiaoViewController>();
    progressProxy_->progressDelegate = weakAs<CaiPiaoViewController>();

    progressBGView_ = ui::View::create({0, 0, 5, 2});
    progressBGView_->setBackgroundColor(gfx::Color::rgb255(0, 122, 255, 1));
    progressBGView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(progressBGView_);

    const std::weak_ptr<CaiPiaoViewController> weak = weakAs<CaiPiaoViewController>();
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

    if (url_) {
        barExit = true;
    } else {
        barToHiddenCustom = true;
        url_ = AppConfig::sharedManager().caipiaoHome();
    }
}

void CaiPiaoViewController::viewDidAppear(bool animated) {
    SettingBaseViewController::viewDidAppear(animated);
    loadRequest();
}

void CaiPiaoViewController::setLineWidth(double width) {
    gfx::Rect frame = progressBGView_->frame();
    frame.size.width = width;
    progressBGView_->setFrame(frame);
}

void CaiPiaoViewController::loadRequest() {
    if (!navRightBar || navRightBar->isSelected()) return;  // a load is running
    navRightBar->setSelected(true);
    beginAnimation();
    Common::updateUserAgentWithIsShutDown(false);
    setLineWidth(0);
    if (const auto address = fnd::Url::parse(url_.value_or(""))) webView_->loadRequest(fnd::UrlRequest(*address));
}

void CaiPiaoViewController::gaForward() { webView_->goForward(); }
void CaiPiaoViewController::goBack() { webView_->goBack(); }

void CaiPiaoViewController::beginAnimation() {
    auto rotation = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation->toValue = 6.2831855;
    rotation->duration = 1;
    rotation->cumulative = true;
    rotation->repeatCount = std::numeric_limits<float>::max();
    rotation->removedOnCompletion = false;
    navRightBar->layer()->addAnimation(rotation, "rotationAnimation");
}

void CaiPiaoViewController::moveRefreshActivity() {
    if (!navRightBar) return;
    navRightBar->setSelected(false);
    navRightBar->layer()->removeAllAnimations();
}

void CaiPiaoViewController::leftButtonEvent() {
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
    // The animations hold the line weakly: an unfinished one must not keep it alive.
    const std::weak_ptr<ui::View> line = progressBGView_;
    const double width = std::max(progressBGView_->frame().size.width, progress * view()->bounds().size.width);
    ui::View::animate(
        0.1, 0, ui::AnimationOption::CurveLinear,
        [line, width] {
            const auto bar = line.lock();
            if (!bar) return;
            gfx::Rect frame = bar->frame();
            frame.size.width = width;
            bar->setFrame(frame);
        },
        [line, progress](bool) {
            if (progress != 1) return;
            ui::View::animate(0.3, 0.2, 0, [line] {
                if (const auto bar = line.lock()) bar->setAlpha(0);
            });
        });
}

void CaiPiaoViewController::webViewDidFinishLoad(ui::WebView& webView) {
    const auto& items = navigationItem().rightBarButtonItems();
    const auto enable = [&](std::size_t index, bool on) {
        if (index >= items.size()) return;
        items[index]->setEnabled(on);
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(items[index]->customView())) button->setEnabled(on);
    };
    enable(1, webView.canGoForward());
    enable(2, webView.canGoBack());
    moveRefreshActivity();
    fnd::log(fnd::stringWithFormat("UserAgent = %@", webView.stringByEvaluatingJavaScriptFromString("navigator.userAgent")));
    const std::weak_ptr<ui::View> line = progressBGView_;
    const double width = view()->bounds().size.width;
    ui::View::animate(0.1, 0, ui::AnimationOption::CurveLinear, [line, width] {
        const auto bar = line.lock();
        if (!bar) return;
        gfx::Rect frame = bar->frame();
        frame.size.width = width;
        bar->setFrame(frame);
    });
}

void CaiPiaoViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    moveRefreshActivity();
    fnd::log(fnd::stringWithFormat("fail==%@", error.localizedDescription));
    setLineWidth(0);
    if (error.code == -1001) showToast(*this, fnd::Json(kTimeoutText));
}
