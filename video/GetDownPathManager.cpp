/*
 * Shows a strip that loads a page in a web view and asks its script for the video's address.
 * Creating the strip builds its views and starts the load, and progress messages widen a coloured
 * bar. When the page has loaded, a one-second timer runs the script until it yields an address or
 * the attempts run out. Both outcomes go to videoPath, the second without an address, while load
 * errors go to videoPathFail. cleanWebview ends the work early.
 */
#include "video/GetDownPathManager.h"

#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/web/WebView.h"
#include "video/ChannelDownItem.h"
#include "video/VideoTitleMarkup.h"

#include <algorithm>

namespace {
constexpr double kBarAnimation = 0.1;
}

std::shared_ptr<GetDownPathManager> GetDownPathManager::initAboveVFrame(const gfx::Rect& frame,
                                                                        const std::string& linkUrl,
                                                                        const std::string& titleLabel) {
    // The strip's bottom edge meets the top of the given frame, and it takes that frame's width.
    auto strip = View::make<GetDownPathManager>(gfx::Rect{0, frame.origin.y - kHeight, frame.size.width, kHeight});
    strip->titleStr = removeStrongMarkup(stripNullWithString(fnd::Json(titleLabel)));
    strip->linkURL = linkUrl;
    // Title and link must be set by now, because buildSubviews puts the one in the label and loads
    // the other.
    strip->buildSubviews();
    return strip;
}

void GetDownPathManager::buildSubviews() {
    const gfx::Rect whole{0, 0, bounds().size.width, kHeight};
    auto background = View::create(whole);
    background->setBackgroundColor(gfx::Color::rgba(1, 1, 1, 0.8));
    addSubview(background);
    webView = ui::WebView::create(whole);
    progressProxy = ui::WebViewProgress::create();
    progressProxy->webViewProxyDelegate = weakAs<GetDownPathManager>();
    progressProxy->progressDelegate = weakAs<GetDownPathManager>();
    // The proxy is the web view's delegate and has this strip as both its own delegates, held
    // weakly so that it does not keep the strip alive.
    webView->setDelegate(progressProxy);
    addSubview(webView);
    progressView = View::create({0, 0, 0, kHeight});
    progressView->setBackgroundColor(gfx::Color::rgb255(186, 116, 247, 1));
    addSubview(progressView);
    label = ui::Label::create(whole);
    label->setText(fnd::stringWithFormat("正在获取地址...%@", titleStr));
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setBackgroundColor(std::nullopt);
    label->setFont(AppConfig::fontCustomWithSize(14));
    addSubview(label);
    // The load starts last, when the delegates, bar and label are in place. A link that does not
    // parse starts no load.
    if (const auto url = fnd::Url::parse(linkURL)) webView->loadRequest(fnd::UrlRequest(*url));
}

bool GetDownPathManager::webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest&,
                                                                         ui::WebViewNavigationType) {
    return true;
}

void GetDownPathManager::webViewProgressUpdateProgress(ui::WebViewProgress&, double value) {
    const double width = bounds().size.width;
    // The bar only grows. At a width of 320, a value of 0.5 gives 160; a later 0.3 would give 96,
    // so it stays at 160.
    const double target = std::max(progressView->frame().size.width, value * width);
    View::animate(kBarAnimation, [bar = progressView, target] { bar->setFrame({0, 0, target, kHeight}); });
}

void GetDownPathManager::webViewDidFinishLoad(ui::WebView&) {
    const double width = bounds().size.width;
    View::animate(kBarAnimation, [bar = progressView, width] { bar->setFrame({0, 0, width, kHeight}); });
    // A page can report more than one finished load. Dropping the old timer first keeps a single
    // one running, while count carries on from the earlier tries.
    stopTimer();
    const std::weak_ptr<GetDownPathManager> weak = weakAs<GetDownPathManager>();
    // The strip owns the timer, so the handler holds the strip weakly; a strong pointer would keep
    // both alive.
    timer = fnd::Timer::scheduled(1.0, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->getVideoPathStateFinish();
    });
    // The first try is made at once instead of a second later.
    timer->fire();
}

void GetDownPathManager::webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) {
    // A cancelled load, as stopLoading can cause, is not reported as a failure.
    if (error.code == fnd::kUrlErrorCancelled) return;
    if (videoPathFail) videoPathFail(error, *this);
}

void GetDownPathManager::getVideoPathStateFinish() {
    ++count;
    if (!webView) return stopTimer();
    // The script is put into the page on each try, as a newly loaded page would not have getVideo
    // yet.
    webView->stringByEvaluatingJavaScriptFromString(kGetVideoScriptLoader);
    const auto address = webView->stringByEvaluatingJavaScriptFromString("getVideo();");
    // An empty answer or the page's own link counts as not found yet, and the timer tries again.
    if (!address.empty() && address != linkURL) {
        webView->stopLoading();
        // Loading and timer end before the callback, so the address is not reported again by a
        // later tick and the receiver may clean up the strip.
        stopTimer();
        if (videoPath) videoPath(address, *this);
        return;
    }
    if (count >= kMaxAttempts) {
        stopTimer();
        // An empty optional tells the receiver that the tries are used up without an address.
        if (videoPath) videoPath(std::nullopt, *this);
    }
}

void GetDownPathManager::stopTimer() {
    if (timer) timer->invalidate();
    // With the pointer cleared, a second call does nothing, so every exit path can call this
    // freely.
    timer.reset();
}

void GetDownPathManager::cleanWebview() {
    if (webView) {
        webView->stopLoading();
        webView->removeFromSuperview();
        // The delegate is cleared before the web view is let go, so that it sends no more messages
        // here. The null webView then makes a late getVideoPathStateFinish stop at once.
        webView->setDelegate({});
        webView.reset();
    }
    stopTimer();
}
