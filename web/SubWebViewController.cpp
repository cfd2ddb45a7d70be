/*
 * Runs an in-app browser page that loads a request, shows its progress and decides whether later
 * requests load here, open a pushed page or go to the store or a native screen. setWebViewRequest
 * builds the bar, starts the load and puts a progress proxy between the web view and this page;
 * the load callbacks then move the line, stop the spin and set the back and forward buttons. The
 * accessors create their views on first use, so calling one can change the view tree. Delayed work
 * holds the page weakly, except where the page has to outlive its own pop.
 */
#include "web/SubWebViewController.h"

#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/web/WebView.h"
#include "web/BrowserSupport.h"
#include "web/QVUMengShareManager.h"
#include "web/Router.h"
#include "web/WebPageNight.h"
#include "ui/WebLoadIndicators.h"

namespace {

// Height of the address strip when the views are first created; applyForumLayout then replaces it
// with the 2-point line and an empty label.
constexpr double kSubWebLabelHeight = 25;
constexpr double kSubWebForumLineHeight = 2;

}  // namespace

// Reads the fields and not the accessors, since subWebView() would build a web view in the middle
// of destruction if none existed yet.
SubWebViewController::~SubWebViewController() {
    if (subWebView_) subWebView_->stopLoading();
    // The endless spin would keep the button's layer alive.
    if (refreshButton_) refreshButton_->layer()->removeAllAnimations();
}

void SubWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
}

// Starts below the 25-point strip; applyForumLayout later stretches it over the whole view. The
// accessor adds the view on top of the subviews already there, which is why the progress line has
// to be brought to the front afterwards.
const std::shared_ptr<ui::WebView>& SubWebViewController::subWebView() {
    if (!subWebView_) {
        const gfx::Rect bounds = view()->bounds();
        subWebView_ = ui::WebView::create({0, kSubWebLabelHeight, bounds.size.width, bounds.size.height - kSubWebLabelHeight});
        subWebView_->setOpaque(false);
        ui::bindBackgroundColor(subWebView_, "BG");
        ui::bindBackgroundColor(subWebView_->scrollView(), "BG");
        subWebView_->setScalesPageToFit(true);
        subWebView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                         ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                         ui::Autoresizing::FlexibleBottomMargin);
        view()->addSubview(subWebView_);
    }
    return subWebView_;
}

// Starts with width 0, so nothing of the line shows until progress widens it. It is also the
// parent of the address label, so raising the line raises the label with it.
const std::shared_ptr<ui::View>& SubWebViewController::progressBackgroundView() {
    if (!progressBackgroundView_) {
        progressBackgroundView_ = ui::View::create({0, 0, 0, kSubWebLabelHeight});
        progressBackgroundView_->setBackgroundColor(gfx::Color::rgb255(97, 171, 220, 1));
        progressBackgroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                                     ui::Autoresizing::FlexibleLeftMargin |
                                                     ui::Autoresizing::FlexibleRightMargin |
                                                     ui::Autoresizing::FlexibleBottomMargin);
        view()->addSubview(progressBackgroundView_);
    }
    return progressBackgroundView_;
}

const std::shared_ptr<ui::Label>& SubWebViewController::urlShow() {
    if (!urlShow_) {
        urlShow_ = ui::Label::create({0, 0, view()->bounds().size.width, kSubWebLabelHeight});
        urlShow_->setNumberOfLines(1);
        urlShow_->setShadowOffset({0, -1});
        urlShow_->setTextAlignment(gfx::TextAlignment::Left);
        urlShow_->setTextColor(gfx::Color::black());
        urlShow_->setBackgroundColor(gfx::Color::clear());
        urlShow_->setFont(gfx::Font::systemFont(13));
        progressBackgroundView()->addSubview(urlShow_);
    }
    return urlShow_;
}

void SubWebViewController::setWebViewUrl(const fnd::Url& url) { setWebViewRequest(browser::firstLoadRequest(url)); }

// Order matters here: the refresh button must be stored before beginAnimation, which does nothing
// without one, and applyForumLayout comes last because it lays out the views the earlier steps
// created.
void SubWebViewController::setWebViewRequest(const fnd::UrlRequest& request) {
    const fnd::Url& url = request.url;
    const double side = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 40 : 25;
    const std::weak_ptr<SubWebViewController> weak = weakAs<SubWebViewController>();
    std::vector<std::shared_ptr<ui::BarButtonItem>> items;
    std::shared_ptr<ui::Button> refresh;
    // The order of this list is relied on elsewhere: webViewDidFinishLoad addresses forward as
    // item 2 and back as item 3. Moving or inserting an entry means changing those indices too.
    for (const auto& [image, action] : std::initializer_list<std::pair<const char*, void (SubWebViewController::*)()>>{
             {"btn_navigationbar_more", &SubWebViewController::shareEvent},
             {"refreshBar", &SubWebViewController::selectRightAction},
             {"web_go", &SubWebViewController::gaForward},
             {"web_back", &SubWebViewController::goBack}}) {
        const auto button = ui::Button::create(gfx::Rect{0, 0, side, 25});
        button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
        // The button hangs on this page's navigation item, so a strong capture would form a cycle
        // and keep the page alive.
        button->addTarget(
            weak, [weak, action = action] { if (const auto self = weak.lock()) ((*self).*action)(); },
            ui::ControlEvent::TouchUpInside);
        if (!refresh && action == &SubWebViewController::selectRightAction) refresh = button;
        items.push_back(ui::BarButtonItem::withCustomView(button));
    }
    navigationItem().setRightBarButtonItems(items);
    refreshButton_ = refresh;
    navRightBar = refresh;
    beginAnimation();
    subWebView()->loadRequest(request);
    // The proxy is the web view's delegate and passes on two streams: the ordinary load callbacks
    // through webViewProxyDelegate and the computed progress through progressDelegate. Both lead
    // back to this page, which keeps the proxy in a field.
    progressProxy_ = ui::WebViewProgress::create();
    subWebView()->setDelegate(progressProxy_);
    progressProxy_->webViewProxyDelegate = weak;
    progressProxy_->progressDelegate = weak;
    urlShow()->setText(url.absoluteString());
    applyForumLayout();
}

void SubWebViewController::applyForumLayout() {
    view()->bringSubviewToFront(progressBackgroundView());
    const gfx::Rect bounds = view()->bounds();
    subWebView()->setFrame({0, 0, bounds.size.width, bounds.size.height});
    // The empty frame hides the address text and also gives the label height 0, which the progress
    // callback uses as the top of the web view. With bounds 480 high, the page is then laid out
    // from 0 with height 480; a 25-point label would make it 25 and 455.
    urlShow()->setFrame({});
    gfx::Rect line = progressBackgroundView()->frame();
    line.size.height = kSubWebForumLineHeight;
    progressBackgroundView()->setFrame(line);
    progressBackgroundView()->setBackgroundColor(gfx::Color::rgb255(0, 122, 255, 1));
}

void SubWebViewController::beginAnimation() {
    if (refreshButton_) spinRefreshButton(*refreshButton_);
}

void SubWebViewController::moveRefreshActivity() {
    if (refreshButton_) stopRefreshButton(*refreshButton_);
}

// A selected button means a reload has already been asked for, so a further tap is dropped.
void SubWebViewController::selectRightAction() {
    if (!refreshButton_ || refreshButton_->isSelected()) return;
    refreshButton_->setSelected(true);
    beginAnimation();
    gfx::Rect line = progressBackgroundView()->frame();
    // The progress callback never narrows the line, so it has to go back to 0 here for the reload
    // to be drawn from the left edge.
    line.size.width = 0;
    progressBackgroundView()->setFrame(line);
    subWebView()->reload();
}

void SubWebViewController::gaForward() { subWebView()->goForward(); }
void SubWebViewController::goBack() { subWebView()->goBack(); }

// Adds a left button that dismisses the page, which suits a page presented modally; a pushed page
// is left through popSelf instead.
void SubWebViewController::createBack() {
    const std::weak_ptr<SubWebViewController> weak = weakAs<SubWebViewController>();
    navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle(
        "返回", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->backAction();
        })});
}

void SubWebViewController::backAction() { dismissViewControllerAnimated(true); }

void SubWebViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // openProductPage checks this flag when its product arrives, so a slow answer can't present
    // the store over whatever page has followed this one.
    canOpenAppStore = true;
}

void SubWebViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    canOpenAppStore = false;
}

// Undoes the fade of an earlier load, widens the line and, at exactly 1, starts the closing
// sequence: 0.3 s of waiting, a 0.3 s move of the web view to the top, another 0.2 s of waiting,
// then a 0.3 s fade of label and line. The page may go away between these steps, so each delayed
// one locks the weak pointer again.
void SubWebViewController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    const auto line = progressBackgroundView();
    const auto label = urlShow();
    label->setAlpha(1);
    line->setAlpha(1);
    const gfx::Rect bounds = view()->bounds();
    const double labelHeight = label->frame().size.height;
    subWebView()->setFrame({subWebView()->frame().origin.x, labelHeight, subWebView()->frame().size.width,
                            bounds.size.height - labelHeight});
    if (progress > 0.3) subWebView()->setHidden(false);
    // Keeps the line from moving backwards. On a page 320 wide, progress 0.5 gives 160; a later
    // 0.3 would give 96, so the line stays at 160.
    const double width = std::max(line->frame().size.width, progress * bounds.size.width);
    ui::View::animate(0.1, 0, ui::AnimationOption::CurveLinear, [line, width] {
        gfx::Rect frame = line->frame();
        frame.size.width = width;
        line->setFrame(frame);
    });
    if (progress != 1) return;
    const std::weak_ptr<SubWebViewController> weak = weakAs<SubWebViewController>();
    fnd::RunLoop::main().postAfter(0.3, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        const auto web = self->subWebView();
        const gfx::Rect full = self->view()->bounds();
        ui::View::animate(
            0.3, [web, full] { web->setFrame({web->frame().origin.x, 0, web->frame().size.width, full.size.height}); },
            [weak](bool) {
                fnd::RunLoop::main().postAfter(0.2, [weak] {
                    const auto page = weak.lock();
                    if (!page) return;
                    const auto fadingLabel = page->urlShow();
                    const auto fadingLine = page->progressBackgroundView();
                    ui::View::animate(0.3, [fadingLabel, fadingLine] {
                        fadingLabel->setAlpha(0);
                        fadingLine->setAlpha(0);
                    });
                });
            });
    });
}

void SubWebViewController::webViewDidFinishLoad(ui::WebView& webView) {
    webnight::applyWhenNight(webView, webnight::jqueryScripts());
    const auto& items = navigationItem().rightBarButtonItems();
    // Both the bar item and the button inside it get the state, because the tap is handled by the
    // button's own target.
    const auto enable = [&](std::size_t index, bool on) {
        if (index >= items.size()) return;  // bounds-safe: a missing item is skipped
        items[index]->setEnabled(on);
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(items[index]->customView())) button->setEnabled(on);
    };
    enable(2, webView.canGoForward());
    enable(3, webView.canGoBack());
    moveRefreshActivity();
}

// Only ends the spin; the back and forward buttons stay as the last finished load left them.
void SubWebViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) { moveRefreshActivity(); }

void SubWebViewController::shareEvent() {
    kit::Analytics::shared().event("web_share");
    // Takes the address from the web view's current request, so the share follows in-page
    // navigation; without a request it is empty. Title "News" at address A gives the text "A-News"
    // and a line break.
    const auto& request = subWebView()->request();
    const std::string current = request ? request->url.absoluteString() : std::string();
    const std::string title = this->title();
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        std::monostate{}, title, fnd::stringWithFormat("%@-%@\n", current, title), std::nullopt, current);
}

// The general browser's policy in push mode; without push mode every request loads in place.
bool SubWebViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& request,
                                                                           ui::WebViewNavigationType type) {
    const std::string& text = request.url.absoluteString();
    fnd::log(fnd::stringWithFormat("____%@", text));
    if (!isPushMode_) {
        isRedirection = true;
        return true;
    }
    // Loads that aren't link clicks are checked for store and native addresses, which also catches
    // redirects to them. Returning false cancels the load here, since another screen takes over.
    if (type != ui::WebViewNavigationType::LinkClicked) {
        if (const auto itemId = browser::appStoreItemId(text)) {
            openProductPage(*itemId);
            return false;
        }
        if (browser::isOwnNativePage(text)) {
            openNativePage(text);
            return false;
        }
        isRedirection = true;
        return true;
    }
    // A clicked link gets a page of its own, which starts in push mode and so applies this same
    // policy to its own loads. The click is refused here even when there is no navigation
    // controller to push onto.
    auto page = ui::ViewController::create<SubWebViewController>();
    page->setIsComeformLuntang(isComeformLuntang());
    // The link's request as the page made it: one of a page of the web stays kept from the
    // local network in the new page.
    page->setWebViewRequest(request);
    if (const auto navigation = navigationController()) navigation->pushViewController(page, true);
    return false;
}

// Expects this page to be on top of the stack, because the pop takes the top page.
void SubWebViewController::popSelf() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Two routes, chosen by the system's Foundation version. The newer one presents the product from
// this page and pops the page once the product is up; the older one pops first and presents from
// another navigation controller.
void SubWebViewController::openProductPage(const std::string& itemId) {
    if (browser::foundationVersionNumber() > browser::kProductPageFoundationVersion) {
        const std::weak_ptr<SubWebViewController> weak = weakAs<SubWebViewController>();
        browser::loadProductPage(itemId, [weak](const std::shared_ptr<svc::StoreProductViewController>& product, bool ok) {
            const auto self = weak.lock();
            if (!self) return;
            Common::hideWaitingOnViewControl(self);
            // The answer may come after the page has left the window or begun to disappear;
            // presenting is then skipped and the page isn't popped.
            if (!self->view()->window() || !ok || !self->canOpenAppStore) return;
            self->presentViewController(product, true, [weak] {
                if (const auto page = weak.lock()) page->popSelf();
            });
        });
        return;
    }
    // Held strongly on purpose: the pop at 0.5 s may release the last other reference, while the
    // load at 1 s still needs the page to take down its waiting indicator.
    const auto self = sharedAs<SubWebViewController>();
    fnd::RunLoop::main().postAfter(0.5, [self] { self->popSelf(); });
    fnd::RunLoop::main().postAfter(1, [self, itemId] {
        browser::loadProductPage(itemId, [self](const std::shared_ptr<svc::StoreProductViewController>& product, bool ok) {
            Common::hideWaitingOnViewControl(self);
            const auto presenter = browser::liveScheduleNavigation();
            if (ok && presenter) presenter->presentViewController(product, true);
        });
    });
}

// Removes this page and then lets the router open the address. On older systems the pop waits 1 s
// and the routing 2 s, counted from the same moment, which leaves a second for the pop; the second
// task needs only the text, not the page.
void SubWebViewController::openNativePage(const std::string& urlText) {
    if (browser::foundationVersionNumber() > browser::kRouterAtOnceFoundationVersion) {
        popSelf();
        Router::displayWebViewOrNativeFromURLString(urlText);
        return;
    }
    const auto self = sharedAs<SubWebViewController>();
    fnd::RunLoop::main().postAfter(1, [self] { self->popSelf(); });
    fnd::RunLoop::main().postAfter(2, [urlText] { Router::displayWebViewOrNativeFromURLString(urlText); });
}
