/*
 * Runs a browser screen with history buttons, a progress strip under the navigation bar and a
 * sheet of page actions. Web view events go through a progress proxy, which passes them on to this
 * controller and reports progress separately. url_ starts as the address to open and is updated
 * after each finished load that has a request, so the sheet's copy and open actions use the page
 * reached. The strip lives in the navigation bar and is therefore added and removed as the screen
 * appears and disappears.
 */
#include "web/QVWebBridgeViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/web/WebView.h"
#include "ui/WebLoadIndicators.h"

std::shared_ptr<QVWebBridgeViewController> QVWebBridgeViewController::initWithURL(const std::optional<fnd::Url>& url) {
    auto screen = ui::ViewController::create<QVWebBridgeViewController>();
    screen->url_ = url;
    return screen;
}

void QVWebBridgeViewController::loadView() {
    webView_ = ui::WebView::create();
    webView_->setScalesPageToFit(true);
    progressProxy_ = ui::WebViewProgress::create();
    // The web view talks to the proxy and not to this controller; the two weak links below bring
    // the load events and the progress values back here.
    webView_->setDelegate(progressProxy_);
    progressProxy_->webViewProxyDelegate = weakAs<QVWebBridgeViewController>();
    progressProxy_->progressDelegate = weakAs<QVWebBridgeViewController>();
    setView(webView_);

    const auto navigation = navigationController();
    // Outside a navigation controller there is no bar to measure, so a size of 320 by 44 stands
    // in. With a controller present, viewWillAppear() measures the bar again.
    const gfx::Rect bar = navigation ? navigation->navigationBar()->bounds() : gfx::Rect{0, 0, 320, 44};
    progressView_ = ui::ProgressView::create(ui::ProgressViewStyle::Bar);
    progressView_->setFrame({0, bar.size.height, bar.size.width, 2.5});
    progressView_->setProgressTintColor(gfx::Color::fromHex(0x67B2FA));

    const std::weak_ptr<QVWebBridgeViewController> weak = weakAs<QVWebBridgeViewController>();
    // The history and reload buttons need just the web view, so they hold it weakly and skip the
    // controller.
    const std::weak_ptr<ui::WebView> web = webView_;
    const auto item = [&](const char* image, std::function<void()> action) {
        const auto button = rightButtonWithImageNamed(image);
        button->addTarget(weak, std::move(action), ui::ControlEvent::TouchUpInside);
        return ui::BarButtonItem::withCustomView(button);
    };
    // The order matters beyond the layout: webViewDidFinishLoad() addresses the forward and back
    // buttons by their positions 2 and 3 in this list, counted from 0. An item inserted before
    // them shifts those numbers.
    navigationItem().setRightBarButtonItems({
        item("btn_navigationbar_more", [weak] { if (const auto self = weak.lock()) self->showActivity(); }),
        item("refreshBar", [web] { if (const auto view = web.lock()) view->reload(); }),
        item("web_go", [web] { if (const auto view = web.lock()) view->goForward(); }),
        item("web_back", [web] { if (const auto view = web.lock()) view->goBack(); }),
    });
}

void QVWebBridgeViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    // A screen made without an address, or with an empty one, loads nothing until loadWithURL() is
    // called.
    if (url_ && !url_->absoluteString().empty()) load();
}

std::shared_ptr<ui::Button> QVWebBridgeViewController::rightButtonWithImageNamed(const std::string& imageName) {
    // The frame is 40 wide on a tablet and 25 elsewhere; the aspect-fit mode set below keeps the
    // icon from being stretched to the wider shape.
    const double width = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 40 : 25;
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame({0, 0, width, 25});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(imageName), ui::ControlStates::Normal);
    return button;
}

void QVWebBridgeViewController::load() {
    if (url_) loadWithURL(*url_);
}

void QVWebBridgeViewController::loadWithURL(const fnd::Url& url) {
    url_ = url;
    // Called for its side effect: it makes sure loadView() has run and created webView_, which is
    // null before that. The address is stored first so that it is already set if the view is built
    // here.
    view();
    webView_->loadRequest(fnd::UrlRequest(url));
}

void QVWebBridgeViewController::clear() {
    // As in loadWithURL(), the view has to exist before webView_ is used.
    view();
    webView_->loadHTMLString("", std::nullopt);
    setTitle("");
}

void QVWebBridgeViewController::viewWillAppear(bool animated) {
    QVViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        const gfx::Rect bar = navigation->navigationBar()->bounds();
        // The bar can differ from the one measured in loadView(), so the strip is placed anew on
        // every appearance. A bar 44 high puts it at y = 44, directly below the bar's lower edge.
        progressView_->setFrame({0, bar.size.height, bar.size.width, 2.5});
        navigation->navigationBar()->addSubview(progressView_);
    }
}

void QVWebBridgeViewController::viewWillDisappear(bool animated) {
    QVViewController::viewWillDisappear(animated);
    // The bar belongs to the navigation controller and is shared by its screens, so a strip left
    // in it would remain visible over the next one.
    progressView_->removeFromSuperview();
    webView_->stopLoading();
    // Called directly so that the activity indicator goes off without waiting for a load event
    // from the stopped web view.
    finishLoad();
}

void QVWebBridgeViewController::finishLoad() {
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
}

void QVWebBridgeViewController::showActivity() {
    if (!activityView_) {
        // The numbers are kinds, but the delegate receives positions: {0, 2, 1} puts copy at 0,
        // refresh at 1 and open in Safari at 2. The switch in activityViewDidClickOnIndex()
        // follows these positions, so both must change together. The sheet is built once and then
        // reused.
        activityView_ = QVActivityView::initWithActivity({0, 2, 1});
        activityView_->delegate = weakAs<QVWebBridgeViewController>();
    }
    activityView_->show();
}

void QVWebBridgeViewController::activityViewDidClickOnIndex(QVActivityView&, long index) {
    // Without an address the text is empty, and the copy action then puts an empty text on the
    // pasteboard.
    const std::string address = url_ ? fnd::stringWithFormat("%@", url_->absoluteString()) : std::string();
    switch (index) {
    case 0:
        svc::Pasteboard::generalPasteboard().setString(address);
        break;
    case 1:
        // The loader keeps no response cache to empty: a reload always reaches the network.
        webView_->reload();
        break;
    case 2:
        ui::Application::sharedApplication().openURL(address);
        break;
    default:
        break;
    }
}

bool QVWebBridgeViewController::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&,
                                                                                const fnd::UrlRequest& request,
                                                                                ui::WebViewNavigationType) {
    fnd::log(fnd::stringWithFormat("WebView Will Request : %@", request.url.absoluteString()));
    return true;
}

void QVWebBridgeViewController::webViewDidStartLoad(ui::WebView&) {
    ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
}

void QVWebBridgeViewController::webViewDidFinishLoad(ui::WebView& webView) {
    // Refreshed after every finished load, since the possible steps back and forward change as the
    // user moves between pages.
    enableHistoryButtons(navigationItem(), webView, 2, 3);
    finishLoad();
    // Links and redirects can lead away from the address first requested, so the stored one
    // follows the page. If the web view has no request, the old address stays.
    if (webView.request()) url_ = webView.request()->url;
}

// A failed load turns the indicator off too, but leaves url_ and the history buttons as they were.
void QVWebBridgeViewController::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error&) { finishLoad(); }

void QVWebBridgeViewController::webViewProgressUpdateProgress(ui::WebViewProgress&, double progress) {
    progressView_->setProgress(progress, true);
}
