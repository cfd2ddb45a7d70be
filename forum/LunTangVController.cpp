/*
 * Shows a web site in a view controller with a progress bar of its own. viewDidLoad() builds the
 * web view, the progress proxy and the bar, then completes the address and loads it. Web view
 * events go to the proxy, which reports to the controller through weak delegates. The bar's width
 * is shared state: progress widens it, a refresh or failed load sets it to zero, and
 * viewWillAppear() takes zero as the sign to load again. Going back depends on the current address
 * and the web view's history.
 */
#include "forum/LunTangVController.h"

#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "core/StringExtensions.h"
#include "forum/HttpClientBBS.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/web/WebView.h"
#include "core/Common.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <functional>

namespace {

constexpr double kProgressHeight = 2;

bool onPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// Hides the site's own first "z" element (its back link) when the page is not in the home page.
constexpr const char* kHideBackElementScript =
    "if(document.getElementsByClassName(\"z\").length>0){         "
    "document.getElementsByClassName(\"z\")[0].style.display='none';         }";

}  // namespace

// Main run loop work registered for this object is cancelled here, so that none of it runs on a
// destroyed controller.
LunTangVController::~LunTangVController() { fnd::RunLoop::main().cancelAll(this); }

void LunTangVController::setScreenParameters(const fnd::Json& parameters) { url = screenParameterText(parameters, "url"); }

std::string LunTangVController::siteRoot() { return HostTable::shared().host("forum"); }

std::string LunTangVController::startAddress(const std::string& address) {
    auto& choice = KRTOnlyCara::sharedInstance();
    // The selected index is sent one higher, so index 2 gives _only_care=3; when the select status
    // is false the value is 1.
    const long long onlyCare = choice.checkoutOnlyCaraSelectStatus() ? choice.checkoutOnlyCaraSelected() + 1 : 1;
    // An address ending in "/forum.php?mobile=2" already has a query and continues with
    // "&_only_care="; one ending in "/forum.php" continues with "?_only_care=".
    const char* joiner = address.find('?') == std::string::npos ? "?" : "&";
    return fnd::stringWithFormat("%@%@_only_care=%@&fav_list=%@", address, std::string(joiner),
                                 std::to_string(onlyCare), stringByURLEncode(HttpClientBBS::favouriteLabels()));
}

void LunTangVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("论坛");
    titleUMeng = "论坛";
    kit::Analytics::shared().event("bar_forum");
    const gfx::Rect bounds = view()->bounds();
    webView_ = ui::WebView::create(bounds);
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                  ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                  ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(webView_);
    const std::weak_ptr<LunTangVController> weak = weakAs<LunTangVController>();
    progressProxy_ = ui::WebViewProgress::create();
    // Both delegates are set before the load starts further down, so its first events already
    // reach the controller. The web view itself knows only the proxy.
    progressProxy_->webViewProxyDelegate = weak;
    progressProxy_->progressDelegate = weak;
    webView_->setDelegate(progressProxy_);
    // A start width of 5 rather than 0 keeps the first viewWillAppear() from reloading a page that
    // has just begun to load.
    progressView_ = ui::View::create({0, 0, 5, kProgressHeight});
    progressView_->setBackgroundColor(gfx::Color::rgb255(0, 122, 255));
    progressView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(progressView_);

    if (url.empty()) url = siteRoot() + "/forum.php?mobile=2";
    // url is overwritten with the completed address. startAddress() does not look for parameters
    // already present, so a second pass over the same value would append them twice.
    url = startAddress(url);
    // An address that cannot be parsed starts no load.
    if (const auto address = fnd::Url::parse(url)) webView_->loadRequest(fnd::UrlRequest(*address));

    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle("刷新", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->webRefresh();
        }));
    if (!onPad()) {
        setLeftNavigationItemBarWithImg(
            std::string("navc_back"), std::string("navc_back"),
            [weak] {
                if (const auto self = weak.lock()) self->actionBack();
            },
            weak, {50, 44});
    }
}

void LunTangVController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Common::beginRotateOnLoadingVOnViewcontrol(sharedAs<ui::ViewController>());
    // Zero width here means that a load failed or was cancelled, or that a refresh made no
    // progress, so the page is loaded again. A finished load leaves the bar at full width and
    // merely transparent, so returning to it does not reload.
    if (progressView_ && progressView_->frame().size.width == 0) webRefresh();
}

void LunTangVController::webRefresh() {
    kit::Analytics::shared().event("web_refresh");
    gfx::Rect bar = progressView_->frame();
    // After a finished load the bar is still full width, and progress updates never narrow it;
    // without this reset the next load would show no growth.
    bar.size.width = 0;
    progressView_->setFrame(bar);
    webView_->reload();
}

// The bar grows to `width` in 0.1 s at an even pace; `done` runs at the end.
void LunTangVController::growProgress(double width, std::function<void()> done) {
    // The animation holds the bar itself, not the controller, so the view stays valid until the
    // last step even if the page goes away.
    const auto bar = progressView_;
    ui::View::animate(
        0.1, 0, ui::AnimationOption::CurveLinear,
        [bar, width] {
            gfx::Rect frame = bar->frame();
            frame.size.width = width;
            bar->setFrame(frame);
        },
        [done = std::move(done)](bool) {
            if (done) done();
        });
}

void LunTangVController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    const auto bar = progressView_;
    bar->setAlpha(1);
    // The bar never shrinks during a load; once complete it fades away.
    growProgress(std::max(bar->frame().size.width, progress * view()->bounds().size.width), [bar, progress] {
        if (progress == 1) ui::View::animate(0.3, 0.2, ui::AnimationOption::CurveEaseInOut, [bar] { bar->setAlpha(0); });
    });
}

void LunTangVController::webViewDidFinishLoad(ui::WebView& webView) {
    growProgress(view()->bounds().size.width, nullptr);
    // The script needs the loaded document, so it runs after each finished load. Hiding the
    // element does not stop actionBack() from using it, since click() also works on an element
    // that is not displayed.
    if (!onPad() && !showBackButton) webView.stringByEvaluatingJavaScriptFromString(kHideBackElementScript);
}

void LunTangVController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    gfx::Rect bar = progressView_->frame();
    // Zero width makes the next viewWillAppear() try again. This also happens for a cancelled
    // load, such as one replaced by another, but that case shows no message.
    bar.size.width = 0;
    progressView_->setFrame(bar);
    if (error.code != fnd::kUrlErrorCancelled) showToast(*this, fnd::Json("加载失败"));
}

// The comparison is exact, so the start address with its added interest parameters does not count
// as home. Going back from it with no history still leaves, through the last step of actionBack().
bool LunTangVController::isForumHome(const std::string& address) const {
    const std::string root = siteRoot();
    return address == root + "/forum.php?forumlist=1&mobile=2" || address == root + "/forum.php" ||
           address == root + "/forum.php?mobile=2";
}

void LunTangVController::actionBack() {
    const auto& request = webView_->request();
    // Before any request exists the address is empty, which is not the forum home, so the history
    // check decides.
    const std::string current = request ? request->url.absoluteString() : std::string();
    // Loading is stopped before the page is popped. Capturing this is enough because the lambda is
    // called only within this method.
    const auto leave = [this] {
        webView_->stopLoading();
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    };
    if (isForumHome(current)) {
        leave();
        return;
    }
    if (webView_->canGoBack()) {
        // The site's own back link is preferred, as it leads where the site intends;
        // history.go(-1) is used only on pages with no "z" element.
        const std::string script = std::string("if(document.getElementsByClassName(\"z\").length>0){") +
                                   "document.getElementsByClassName(\"z\")[0].click();" + "}else{" + "history.go(-1);" +
                                   "}";
        webView_->stringByEvaluatingJavaScriptFromString(script);
        return;
    }
    leave();
}
