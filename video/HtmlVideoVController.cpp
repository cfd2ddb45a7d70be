/*
 * Wraps a video address in a generated HTML page and shows it in a web view, with native controls
 * laid over it. playVideoWithURLStr builds everything: it stores the page text in htmlStr, which
 * refreshes load again, then stacks the web view, a clear tap area, the head bar and, unless
 * suppressed, the play button. Taps on the clear area slide the head bar in or out together with
 * the status bar, and hiddenBar carries that state. The play button steers the video element by
 * script.
 */
#include "video/HtmlVideoVController.h"

#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/web/WebView.h"
#include "video/PlayerHeadBar.h"

namespace {

constexpr double kBarHeight = 44;
constexpr double kPlayButtonSide = 100;

// The page around the address, the address being the one placeholder.
constexpr const char* kPageFormat =
    "<style type=\"text/css\">*{background:#505050;}</style>"
    "<!DOCTYPE html><html><head>"
    "<meta charset=\"utf-8\">"
    "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge,chrome=1\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, user-scalable=no\">"
    "<meta name=\"format-detection\" content=\"telephone=no\">"
    "<meta name=\"apple-mobile-web-app-capable\" content=\"yes\">"
    "<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"black\">"
    "</head><body style=\"width:100%%;height:100%%;margin:0;\">"
    "<video id=\"v\" name=\"video\" autoplay=\"autoplay\" src=\"%@\" width=\"100%%\" height=\"100%%\" "
    "style=\"position:absolute;top:0;\" webkit-playsinline></video>"
    "</body></html>";

// The address as attribute text: quotes and markup characters cannot end the attribute.
std::string escapedForAttribute(const std::string& text) {
    // One pass over the input, so the ampersands of inserted entities are not escaped again: a&b"c
    // becomes a&amp;b&quot;c. Bytes of multi-byte UTF-8 characters match none of the cases and are
    // copied unchanged.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

gfx::Color pageGrey(double alpha = 1) { return gfx::Color::rgb255(80, 80, 80, alpha); }

}  // namespace

// The web view is shared and may outlive this controller, so its delegate is cleared first; main
// loop work registered under this object is cancelled as well.
HtmlVideoVController::~HtmlVideoVController() {
    if (webVideo) webVideo->setDelegate({});
    fnd::RunLoop::main().cancelAll(this);
}

// The doubled percent signs of kPageFormat come out single, so 100%% reaches the page as 100%. The
// address goes in as an argument, so percent signs inside it are not read as placeholders.
std::string HtmlVideoVController::htmlForAddress(const std::string& url) {
    return fnd::stringWithFormat(kPageFormat, escapedForAttribute(url));
}

void HtmlVideoVController::playVideoWithURLStr(const std::string& url, const std::string& title, bool) {
    htmlStr = htmlForAddress(url);
    const auto page = view();
    using namespace ui::Autoresizing;
    webVideo = ui::WebView::create(page->bounds());
    webVideo->setBackgroundColor(pageGrey());
    webVideo->setAllowsInlineMediaPlayback(true);
    // Lets the page's autoplay attribute start the video without a tap. The inline setting above
    // goes with the webkit-playsinline attribute in the same way.
    webVideo->setMediaPlaybackRequiresUserAction(false);
    webVideo->setScalesPageToFit(true);
    webVideo->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    webVideo->setDelegate(sharedAs<ui::WebViewDelegate>());
    webviewLoad();
    page->addSubview(webVideo);

    page->setBackgroundColor(pageGrey());
    // Added after the web view, so it lies on top and receives the taps that would otherwise reach
    // the page. The head bar and play button are added later still and keep their own touches.
    const auto tapArea = ui::View::create(page->bounds());
    tapArea->setBackgroundColor(gfx::Color::clear());
    tapArea->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The controller owns the recognizer, so a strong capture in its closure would form a cycle
    // and keep both alive.
    const std::weak_ptr<HtmlVideoVController> weak = sharedAs<HtmlVideoVController>();
    tapGesture = ui::TapGestureRecognizer::create(std::weak_ptr<const void>(weak), [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->headToolHiddenState();
    });
    tapArea->addGestureRecognizer(tapGesture);
    page->addSubview(tapArea);
    buildHeadBar(title);
    if (!isHiddenBtn) buildPlayButton();
}

// Extends the bar by the status bar inset and starts the controls below it. With a width of 568
// and an inset of 20 the bar is 64 high, the back button spans x 6 to 50 and the refresh button
// 518 to 562.
void HtmlVideoVController::buildHeadBar(const std::string& title) {
    const double width = view()->bounds().size.width;
    const double top = playerStatusBarInset();
    headTitleV = ui::View::create({0, 0, width, kBarHeight + top});
    headTitleV->setBackgroundColor(pageGrey(0.7));
    headTitleV->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const std::weak_ptr<HtmlVideoVController> weak = sharedAs<HtmlVideoVController>();
    // Takes the action as a member pointer so that both buttons share one weakly bound handler; a
    // tap after the controller is gone does nothing.
    const auto addButton = [&](const std::string& text, double x, void (HtmlVideoVController::*action)()) {
        auto button = playerHeadBarButton(text, {x, top, kBarHeight, kBarHeight});
        button->addTarget(weak, [weak, action](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*action)();
        }, ui::ControlEvent::TouchUpInside);
        headTitleV->addSubview(button);
    };
    addButton("返回", 6, &HtmlVideoVController::finishEvent);
    auto titleLabel = ui::Label::create({50, top, width - 94, kBarHeight});
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setTextColor(gfx::Color::white().withAlpha(0.5));
    titleLabel->setFont(AppConfig::fontCustomWithSize(15));
    titleLabel->setText(title);
    headTitleV->addSubview(titleLabel);
    addButton("刷新", width - 50, &HtmlVideoVController::refreshEvent);
    view()->addSubview(headTitleV);
}

// Centres the button: in a 568 by 320 view its origin is (234, 110). The four flexible margins
// keep it centred when the view is resized. A picture is set for the Selected state only, which
// stands for paused.
void HtmlVideoVController::buildPlayButton() {
    const gfx::Size size = view()->bounds().size;
    playButton = ui::Button::create(gfx::Rect{(size.width - kPlayButtonSide) / 2, (size.height - kPlayButtonSide) / 2,
                                              kPlayButtonSide, kPlayButtonSide});
    playButton->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed("video_play.png"), ui::ControlStates::Selected);
    using namespace ui::Autoresizing;
    playButton->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
    const std::weak_ptr<HtmlVideoVController> weak = sharedAs<HtmlVideoVController>();
    playButton->addTarget(weak, [weak](ui::Control& control) {
        if (const auto self = weak.lock()) self->playVideoState(static_cast<ui::Button&>(control));
    }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(playButton);
}

// Loads the stored page from the start, with no base address. Before playVideoWithURLStr has made
// the web view this does nothing.
void HtmlVideoVController::webviewLoad() {
    if (webVideo) webVideo->loadHTMLString(htmlStr, std::nullopt);
}

void HtmlVideoVController::refreshEvent() { webviewLoad(); }

void HtmlVideoVController::finishEvent() { dismissViewControllerAnimated(true); }

// The state is flipped before it is read. The button starts unselected while the video autoplays,
// so the first tap selects it and sends the pause script, and the second sends the play script.
void HtmlVideoVController::playVideoState(ui::Button& sender) {
    sender.setSelected(!sender.isSelected());
    // Selected shows the play picture while the video is paused.
    if (webVideo) webVideo->stringByEvaluatingJavaScriptFromString(sender.isSelected() ? kPauseScript : kPlayScript);
}

// The bar's top edge is the state: 0 or 20 means shown. With an inset of 20 the bar is 64 high, so
// it moves from 0 to -64 and back to 0. With no inset it is 44 high and goes from 0 to -44, back
// to 20, then to -24, which again counts as hidden.
void HtmlVideoVController::headToolHiddenState() {
    if (!headTitleV) return;
    const bool before7 = playerStatusBarInset() == 0;
    if (before7) view()->setFrame(ui::Screen::mainScreen().bounds());
    gfx::Rect frame = headTitleV->frame();
    if (frame.origin.y != 0 && frame.origin.y != 20) {
        hiddenBar = false;
        frame.origin.y = before7 ? 20 : 0;
    } else {
        hiddenBar = true;
        frame.origin.y -= frame.size.height;
    }
    // Reads hiddenBar, so it has to follow the branches above.
    updateStatusBar();
    headTitleV->setFrame(frame);
}

void HtmlVideoVController::updateStatusBar() { ui::Application::sharedApplication().setStatusBarHidden(hiddenBar); }

// The idle timer and the status bar belong to the whole application, so they are put back here or
// the next page would inherit them.
void HtmlVideoVController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    auto& application = ui::Application::sharedApplication();
    application.setIdleTimerDisabled(false);
    application.setStatusBarHidden(false);
    fnd::RunLoop::main().cancelAll(this);
}

void HtmlVideoVController::webViewDidFinishLoad(ui::WebView&) {
    fnd::UserDefaults::standard().setInteger(0, kCacheModelKey);
}
