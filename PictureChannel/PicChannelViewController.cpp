/*
 * Runs the picture site in a web view with refresh, forward and back buttons, a progress line and
 * a long-press menu for saving pictures. Loading the view builds all of this in one go and sends
 * the first request, and the other methods work on the objects made there. The refresh button's
 * selected state stands for a running load and blocks a second refresh. Load events reach the page
 * through a progress proxy, which also reports how far the load has come. A long press stores the
 * picture's address, and the action sheet's answer later uses it.
 */
#include "PictureChannel/PicChannelViewController.h"

#include "PictureChannel/ImageManger.h"
#include "core/QVAppDomainManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "ui/ToastExtensions.h"
#include "ui/WebLoadIndicators.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kNotLoadedToastSeconds = 1;

bool onPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// Reads the leading number of the version, so "7.1.2" counts as 7.1. Comparing numbers matters
// from 10 on, as the text "10.3" would sort before "7".
bool fromIOS7() { return std::strtod(ui::Device::currentDevice().systemVersion().c_str(), nullptr) >= 7.0; }

}  // namespace

// The endless spin would keep the button's layer alive.
PicChannelViewController::~PicChannelViewController() {
    moveRefreshActivity();
    fnd::RunLoop::main().cancelAll(this);
}

std::string PicChannelViewController::siteRoot() { return QVAppDomainManager::domainMobilePic(); }

void PicChannelViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_pic");
    titleUMeng = "图片";
    setTitle("Quorvex图片");
    barToHiddenCustom = true;
    // No address means the start page given by siteRoot().
    loadRequestWithURL(std::nullopt);
}

void PicChannelViewController::loadRequestWithURL(const std::optional<std::string>& url) {
    const std::weak_ptr<PicChannelViewController> weak = weakAs<PicChannelViewController>();
    // Turns a method of this class into a button handler. It holds the page weakly, so the bar
    // buttons don't keep it alive, and a tap after the page is gone does nothing.
    const auto call = [weak](void (PicChannelViewController::*action)()) {
        return [weak, action] {
            if (const auto self = weak.lock()) ((*self).*action)();
        };
    };
    navigationItem().setBackBarButtonItem(
        ui::BarButtonItem::withTitle(fromIOS7() ? "" : "返回", ui::BarButtonItemStyle::Plain));
    const gfx::Size buttonSize{onPad() ? 40.0 : 25.0, 25};
    addRightNavigationItemBarWithImg("refreshBar", "refreshBar", call(&PicChannelViewController::refreshEvent), weak,
                                     buttonSize);
    addRightNavigationItemBarWithImg("web_go", "web_go", call(&PicChannelViewController::gaForward), weak, buttonSize);
    addRightNavigationItemBarWithImg("web_back", "web_back", call(&PicChannelViewController::goBack), weak, buttonSize);
    // The first load runs from here on: the refresh button counts as pressed.
    navRightBar->setSelected(true);
    beginAnimation();

    _webView = ui::WebView::create(view()->bounds());
    _webView->scrollView()->setBounces(false);
    _webView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                  ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                  ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    view()->addSubview(_webView);
    _longpressGesstureWebview = ui::LongPressGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& press) {
        if (const auto self = weak.lock()) self->longtapWebview(press);
    });
    _webView->addGestureRecognizer(_longpressGesstureWebview);

    _progressProxy = ui::WebViewProgress::create();
    // The web view reports to the proxy, not to the page. The proxy passes load events on through
    // the first link below and progress through the second; with the page as direct delegate, the
    // progress line would get no reports.
    _webView->setDelegate(_progressProxy);
    _progressProxy->webViewProxyDelegate = weak;
    _progressProxy->progressDelegate = weak;

    _progressBGView = ui::View::create({0, 0, 5, 2});
    _progressBGView->setBackgroundColor(gfx::Color::rgb255(0, 122, 255, 1));
    _progressBGView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Added after the web view, so the line is drawn on top of it.
    view()->addSubview(_progressBGView);

    // The request comes last, when the proxy and the progress line are in place, because the load
    // callbacks use both. An address that can't be parsed starts no load.
    if (const auto address = fnd::Url::parse(url.value_or(siteRoot()))) _webView->loadRequest(fnd::UrlRequest(*address));
    cancelLeftItemBtn();
}

void PicChannelViewController::refreshEvent() {
    if (!navRightBar || navRightBar->isSelected()) return;  // a load is running
    navRightBar->setSelected(true);
    beginAnimation();
    // The line has to be set back by hand, because progress reports only ever let it grow.
    setProgressLineWidth(*_progressBGView, 0);
    _webView->reload();
}

void PicChannelViewController::gaForward() { _webView->goForward(); }
void PicChannelViewController::goBack() { _webView->goBack(); }

void PicChannelViewController::beginAnimation() {
    if (navRightBar) spinRefreshButton(*navRightBar);
}

// Also called by the destructor, when the page may never have loaded its view, so the button can
// be null.
void PicChannelViewController::moveRefreshActivity() {
    if (navRightBar) stopRefreshButton(*navRightBar);
}

void PicChannelViewController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    _progressBGView->setAlpha(1);
    // Reports that go down (a new page starts) never shrink the line.
    growProgressLine(_progressBGView, std::max(_progressBGView->frame().size.width, progress * view()->bounds().size.width),
                     progress == 1);
}

void PicChannelViewController::webViewDidFinishLoad(ui::WebView& webView) {
    moveRefreshActivity();
    // The load may have changed the history, so the forward and back buttons are brought up to
    // date here.
    enableHistoryButtons(navigationItem(), webView);
    growProgressLine(_progressBGView, view()->bounds().size.width);
    // Both scripts act on the document just loaded, and a new page starts without them, so they
    // run after every finished load.
    webView.stringByEvaluatingJavaScriptFromString(kNoSelectScript);
    webView.stringByEvaluatingJavaScriptFromString(kNoCalloutScript);
}

void PicChannelViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    moveRefreshActivity();
    // The line goes back to zero, so the next load doesn't start from the width this one had
    // reached.
    setProgressLineWidth(*_progressBGView, 0);
    // Only a timeout is reported to the user; other errors, such as a load that was cancelled, end
    // quietly.
    if (error.code == fnd::kUrlErrorTimedOut) showToast(*this, fnd::Json(kTimeoutText));
}

void PicChannelViewController::longtapWebview(ui::GestureRecognizer& press) {
    // A long press passes through several states, and this handler is called for each. Acting only
    // on the first keeps the menu from opening again when the finger moves or lifts.
    if (press.state() != ui::GestureRecognizerState::Began || !_webView) return;
    openContextualMenuAt(press.locationInView(_webView));
}

// Asks the page itself what lies under the finger. For the point (100, 50.5) the script is
// document.elementFromPoint(100.000000, 50.500000).src, with the point given in the web view's
// coordinates.
void PicChannelViewController::openContextualMenuAt(gfx::Point point) {
    const std::string source =
        _webView->stringByEvaluatingJavaScriptFromString(fnd::stringWithFormat("document.elementFromPoint(%f, %f).src", point.x, point.y));
    // An empty answer means there is no address at that point, so no menu opens.
    if (source.empty()) return;
    // An address with this ending is the page's placeholder, so the user gets a short message and
    // no offer to save it.
    if (fnd::hasSuffix(source, kPlaceholderSuffix)) {
        const auto navigation = navigationController();
        ui::Toast::show(navigation ? navigation->view() : view(), kNotLoadedText, kNotLoadedToastSeconds);
        return;
    }
    // The sheet answers later and reports only a button index, so the address has to be kept until
    // then.
    _webviewImageURL = source;
    ui::ActionSheet::create(std::string(), sharedAs<ui::ActionSheetDelegate>(), std::string("取消"), std::nullopt,
                            {"保存图片"})
        ->showInView(view());
}

void PicChannelViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The save button is the first one besides cancel; every other index, cancel included, leaves
    // without saving.
    if (buttonIndex != sheet.firstOtherButtonIndex() || _webviewImageURL.empty()) return;
    // The address is what the shown page named (and the page may be any the site links to):
    // saved as outside content.
    ImageManger::sharedManager().imageDownWithURL(_webviewImageURL, view(),
                                                  [](bool, const std::optional<fnd::Error>&) {},
                                                  /*allowsLocalNetwork=*/false);
}

void PicChannelViewController::cancelDidPress() {
    // Takes back the value set in viewDidLoad before the pop, so code that reads it during the
    // transition already sees false.
    barToHiddenCustom = false;
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
