/*
 * Runs a browser page around one web view. viewDidLoad builds the views, puts a progress proxy
 * between the web view and this controller, and starts loading whatever the data field holds. Load
 * events then drive the progress bar, the history buttons and the night styling. Leaving the
 * screen stops the load and detaches the delegates, and appearing again attaches them. Callbacks
 * that may outlive the page hold it weakly and do nothing once it is gone.
 */
#include "web/WebViewController.h"

#include "ui/ApplicationShell.h"
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Color.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"
#include "ui/Tosat.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "web/BrowserSupport.h"
#include "web/RouterHosts.h"
#include "web/WebPageNight.h"
#include "web/QVUMengShareManager.h"
#include "ui/WebLoadIndicators.h"

namespace {

constexpr double kToolBarHeight = 44;
constexpr double kProgressBarHeight = 2;
constexpr const char* kDocumentMimeType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
constexpr const char* kHideSportTipsScript = "$(function(){$(\".sport_tips\").hide();});";
// Adds a global videoAutoPlay function to the page, which setVideoAutoPlay then calls. It answers
// with the texts 'true' and 'false' because the native side compares the result as a string. A
// video without its own src gets autoplay set on its first source element too.
constexpr const char* kVideoAutoPlayScript =
    "var script = document.createElement('script');"
    "script.type = 'text/javascript';"
    "script.text = \"function videoAutoPlay() {"
    "var video = document.getElementsByTagName('video')[0];"
    "if (!video) { return 'false'; }"
    "if (!video.src) { var source = video.getElementsByTagName('source')[0]; if (source) { source.autoplay = true; } }"
    "video.autoplay = true; video.play(); return 'true'; }\";"
    "document.getElementsByTagName('head')[0].appendChild(script);";

bool browserOnPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

gfx::Color browserProgressColour() { return gfx::Color::rgb255(97, 171, 220, 1); }

}  // namespace

// The web view exists only after buildViews, so a page destroyed before its view was loaded skips
// that part.
WebViewController::~WebViewController() {
    stopUpdateTimer();
    if (webView_) {
        webView_->stopLoading();
        webView_->setDelegate({});
        webView_->removeFromSuperview();
    }
}

void WebViewController::setScreenParameters(const fnd::Json& parameters) {
    data = screenParameterText(parameters, "url");
}

// In a 320 by 480 view the web view is 436 high and the tool bar starts at y 436. The share button
// starts at x 266 and ends at 310, 10 short of the right edge. The progress bar is added after the
// web view, so it lies over the page's top edge.
void WebViewController::buildViews() {
    const gfx::Rect bounds = view()->bounds();
    webView_ = ui::WebView::create({0, 0, bounds.size.width, bounds.size.height - kToolBarHeight});
    webView_->setShowsOutsideContent(showsOutsideContent);
    webView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(webView_);
    progressBGView_ = ui::View::create({0, 0, bounds.size.width, kProgressBarHeight});
    view()->addSubview(progressBGView_);
    toolBar_ = ui::View::create({0, bounds.size.height - kToolBarHeight, bounds.size.width, kToolBarHeight});
    toolBar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    ui::bindBackgroundColor(toolBar_, "BG");
    shareButton_ = ui::Button::create(gfx::Rect{bounds.size.width - 54, 7, 44, 30});
    shareButton_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    shareButton_->setTitle("分享", ui::ControlStates::Normal);
    // The controller owns the button, so a strong capture in the button's action would keep both
    // alive for good.
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    shareButton_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->barBtnEvent(); }, ui::ControlEvent::TouchUpInside);
    toolBar_->addSubview(shareButton_);
    view()->addSubview(toolBar_);
}

// The order matters: the views must exist before they are styled, the proxy must be attached
// before the load starts so that it sees the progress, and the frames for noHaveToolBar must be
// settled before then as well.
void WebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildViews();
    webView_->setOpaque(false);
    ui::bindBackgroundColor(webView_, "BG");
    ui::bindBackgroundColor(webView_->scrollView(), "BG");
    progressProxy_ = ui::WebViewProgress::create();
    attachProgressProxy();
    progressBGView_->setBackgroundColor(browserProgressColour());
    // Only the width goes to zero. The height stays, because the progress handlers take a zero
    // height to mean that the page has no bar.
    gfx::Rect bar = progressBGView_->frame();
    bar.size.width = 0;
    progressBGView_->setFrame(bar);

    // For document bytes or empty data neither branch applies, and the shared address stays empty.
    if (const auto* text = std::get_if<std::string>(&data)) {
        shareURL_ = *text;
    } else if (const auto* url = std::get_if<fnd::Url>(&data)) {
        shareURL_ = url->absoluteString();
    }
    titleUMeng = "内页信号打开网页";
    kit::Analytics::shared().event("web");

    const double side = browserOnPad() ? 40 : 25;
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    const auto addButton = [&](const char* image, void (WebViewController::*action)()) {
        addRightNavigationItemBarWithImg(image, image, [weak, action] {
            if (const auto self = weak.lock()) ((*self).*action)();
        }, weak, {side, 25});
    };
    // Forward and back are added third and fourth, which are positions 2 and 3 counted from zero,
    // the numbers webViewDidFinishLoad passes to enableHistoryButtons. Reordering these calls
    // means changing those numbers.
    addButton("btn_navigationbar_more", &WebViewController::clickMoreAction);
    addButton("refreshBar", &WebViewController::clickRefreshAction);
    addButton("web_go", &WebViewController::clickGoForwardAction);
    addButton("web_back", &WebViewController::clickGoBackAction);

    // Resizing is switched off before the frames are emptied, so that a later change of the view's
    // size cannot stretch the bars back into sight. The web view takes over the space of the tool
    // bar.
    if (noHaveToolBar) {
        progressBGView_->setAutoresizingMask(ui::Autoresizing::None);
        toolBar_->setAutoresizingMask(ui::Autoresizing::None);
        progressBGView_->setFrame({});
        toolBar_->setFrame({});
        webView_->setFrame(view()->bounds());
    }
    loadWebViewData();
    view()->bringSubviewToFront(toolBar_);
    // From here on shareTitle holds a value, empty if none was given, and webViewDidFinishLoad
    // compares this cleaned text.
    shareTitle = cleanShareTitle(shareTitle);
}

// "<strong>A</strong> <span class=x>B</span>" first becomes "A <span class=x>B" and then "A B".
// The opening span is cut by position because its attributes vary; the + 1 takes the closing
// bracket with it. If that bracket is missing, everything from "<span" on is dropped.
std::string WebViewController::cleanShareTitle(const std::optional<std::string>& title) {
    std::string text = title.value_or("");
    for (const char* tag : {"<strong>", "</strong>", "</span>"}) text = fnd::replaceAll(text, tag, "");
    if (const auto open = text.find("<span"); open != std::string::npos) {
        const auto close = text.find('>', open);
        text.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    return text;
}

// The web view knows only the proxy, and this controller is set as the proxy's delegate for both
// page events and progress. It is called again on each appearance because viewDidDisappear undoes
// all three links.
void WebViewController::attachProgressProxy() {
    webView_->setDelegate(progressProxy_);
    progressProxy_->webViewProxyDelegate = weakAs<WebViewController>();
    progressProxy_->progressDelegate = weakAs<WebViewController>();
}

// A URL is used as it is and a text is parsed first. Bytes leave url empty and go to the web view
// as a document, and empty data loads nothing.
void WebViewController::loadWebViewData() {
    std::optional<fnd::Url> url;
    if (const auto* given = std::get_if<fnd::Url>(&data)) {
        url = *given;
    } else if (const auto* text = std::get_if<std::string>(&data)) {
        url = fnd::Url::parse(*text);
        if (!url) {
            // A text that is no address loads nothing.
            Tosat::showToast("URL错误");
            return;
        }
    }
    // Addresses containing the forum host, and documents, which have no url, are not scaled to
    // fit; other addresses are.
    webView_->setScalesPageToFit(url && url->absoluteString().find(RouterHosts::forumHost()) == std::string::npos);
    webView_->setAllowsInlineMediaPlayback(browserOnPad());
    if (url) {
        webView_->loadRequest(browser::firstLoadRequest(*url));
    } else if (const auto* bytes = std::get_if<fnd::Bytes>(&data)) {
        webView_->loadData(std::string(bytes->begin(), bytes->end()), kDocumentMimeType, "UTF-8", std::nullopt);
    }
}

void WebViewController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    // The end of the previous load faded the bar out, so it has to be made visible again.
    progressBGView_->setAlpha(1);
    fnd::log(fnd::stringWithFormat("progress ====== %f", progress));
    // A value below 1 after a finished load means that a new load has begun. Without this reset
    // the maximum taken below would keep the bar at full width.
    if (progress < 1 && loadFinished_) {
        loadFinished_ = false;
        gfx::Rect bar = progressBGView_->frame();
        bar.size.width = 0;
        progressBGView_->setFrame(bar);
    }
    if (progress > 0.3) webView_->setHidden(false);
    if (progressBGView_->frame().size.height <= 0) return;  // a page without a bar keeps it empty
    // The bar never shrinks during a load: in a view 320 wide, progress 0.5 gives 160, and a later
    // 0.4 would give 128 but leaves it at 160.
    const double width = std::max(progressBGView_->frame().size.width, progress * view()->bounds().size.width);
    const auto bar = progressBGView_;
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    ui::View::animate(
        0.1, 0, ui::AnimationOption::CurveLinear,
        [bar, width] {
            gfx::Rect frame = bar->frame();
            frame.size.width = width;
            bar->setFrame(frame);
        },
        [weak, progress](bool) {
            const auto self = weak.lock();
            // Only a progress of exactly 1 marks the load as finished and fades the bar; smaller
            // steps end here.
            if (!self || progress != 1) return;
            self->loadFinished_ = true;
            const auto progressBar = self->progressBGView_;
            ui::View::animate(0.3, [progressBar] { progressBar->setAlpha(0); });
        });
}

void WebViewController::webViewDidFinishLoad(ui::WebView& webView) {
    enableHistoryButtons(navigationItem(), webView, 2, 3);
    fnd::log(fnd::stringWithFormat("UserAgent = %@", webView.stringByEvaluatingJavaScriptFromString("navigator.userAgent")));
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(0, "WebKitCacheModelPreferenceKey");
    defaults.setBool(false, "WebKitDiskImageCacheEnabled");
    defaults.setBool(false, "WebKitOfflineWebApplicationCacheEnabled");
    defaults.synchronize();
    const auto bar = progressBGView_;
    // The bar is filled without setting loadFinished_; that and the fade are left to the progress
    // callback.
    const double width = view()->bounds().size.width;
    ui::View::animate(0.1, 0, ui::AnimationOption::CurveLinear, [bar, width] {
        if (bar->frame().size.height <= 0) return;  // a page without a bar keeps it empty
        gfx::Rect frame = bar->frame();
        frame.size.width = width;
        bar->setFrame(frame);
    });
    fnd::log("webView did finishload");
    // The scripts change elements of the page, so they wait until the load has finished, and they
    // run again after each finished load because a new page starts unstyled.
    webnight::applyWhenNight(webView, webnight::browserScripts());
    if (shareTitle == std::optional<std::string>("文字直播")) webView.stringByEvaluatingJavaScriptFromString(kHideSportTipsScript);
}

void WebViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    // This one code is ignored: the waiting view stays and the shell is not asked to update its
    // network state.
    if (error.code == -999) return;
    Common::hideWaitingOnViewControl(sharedAs<WebViewController>());
    if (const auto shell = ApplicationShell::current()) shell->updateNetWorkState();
}

void WebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The flag is true only from here until viewWillDisappear. A store product that finishes
    // loading outside that span is not presented over another screen.
    canOpenAppStore = true;
}

void WebViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    attachProgressProxy();
}

void WebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Common::hideWaitingOnViewControl(sharedAs<WebViewController>());
    canOpenAppStore = false;
}

void WebViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The load is stopped before the delegates are cleared, and the timer ends too, so a page off
    // screen gets no more progress and runs no more autoplay attempts.
    webView_->stopLoading();
    webView_->setDelegate({});
    progressProxy_->webViewProxyDelegate.reset();
    progressProxy_->progressDelegate.reset();
    stopUpdateTimer();
}

ui::InterfaceOrientationMask WebViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientationMasks::AllButUpsideDown;
}

void WebViewController::clickMoreAction() { shareEvent(); }
void WebViewController::clickRefreshAction() { webView_->reload(); }
void WebViewController::clickGoForwardAction() { webView_->goForward(); }
void WebViewController::clickGoBackAction() { webView_->goBack(); }
void WebViewController::barBtnEvent() { shareEvent(); }

// A fileName "A" and a title "B" give the content "A-B" with a line break; missing values count as
// empty, but the dash remains. The address is the one noted in viewDidLoad, even if the web view
// has since moved to another page.
void WebViewController::shareEvent() {
    kit::Analytics::shared().event("web_share");
    const std::string title = shareTitle.value_or("");
    const std::string content = fnd::stringWithFormat("%@-%@\n", fileName.value_or(""), title);
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(std::monostate{}, title, content, std::nullopt,
                                                                       shareURL_);
}

void WebViewController::createBack() {
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle(
        "返回", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->backAction();
        })});
}

void WebViewController::backAction() { dismissViewControllerAnimated(true); }

void WebViewController::startUpdateTimer() {
    // A second start replaces the running timer, so two never tick side by side. The timer repeats
    // until the page answers 'true' or stopUpdateTimer is called.
    stopUpdateTimer();
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    autoPlayTimer_ = fnd::Timer::scheduled(1, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->setVideoAutoPlay();
    });
}

// May be called with no timer running, and is also called from within the timer's own callback
// through setVideoAutoPlay.
void WebViewController::stopUpdateTimer() {
    if (autoPlayTimer_) autoPlayTimer_->invalidate();
    autoPlayTimer_.reset();
}

void WebViewController::setVideoAutoPlay() {
    webView_->stringByEvaluatingJavaScriptFromString(kVideoAutoPlayScript);
    // The answer is 'false' while the page has no video element yet, which leaves a running timer
    // to try again on its next tick.
    const std::string answer = webView_->stringByEvaluatingJavaScriptFromString("videoAutoPlay();");
    fnd::log(fnd::stringWithFormat("--%@", answer));
    if (answer == "true") stopUpdateTimer();
}

void WebViewController::pushToVideoVCWithURL(const std::string& urlText) {
    // A stored player means that a video is already open, so further requests are ignored until
    // myMovieFinishedCallback clears it.
    if (mpPlayerController_) return;
    mpPlayerController_ = ui::ViewController::create<DirectionMPMoviePlayerViewController>();
    const auto& player = mpPlayerController_->moviePlayer();
    player->setMovieSourceType(svc::MovieSourceType::File);
    player->setControlStyle(svc::MovieControlStyle::Fullscreen);
    player->setContentURL(fnd::percentEscapeUrl(urlText));
    player->view()->setFrame(view()->frame());
    player->setScalingMode(svc::MovieScalingMode::AspectFill);
    player->setShouldAutoplay(true);
    const std::weak_ptr<WebViewController> weak = weakAs<WebViewController>();
    // Passing the player as the last argument ties the observer to this player, so the end of
    // another one does not close it.
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, svc::kMoviePlayerPlaybackDidFinishNotification,
        [weak](const fnd::Notification&) {
            if (const auto self = weak.lock()) self->myMovieFinishedCallback();
        },
        player.get());
    presentViewController(mpPlayerController_, true);
}

// The observer is removed before the null check, so it goes even if no player is left. Resetting
// the pointer is what lets pushToVideoVCWithURL open the next video.
void WebViewController::myMovieFinishedCallback() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this, svc::kMoviePlayerPlaybackDidFinishNotification);
    if (!mpPlayerController_) return;
    mpPlayerController_->moviePlayer()->pause();
    mpPlayerController_->moviePlayer()->stop();
    mpPlayerController_.reset();
}
