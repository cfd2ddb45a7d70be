/*
 * Finds a video's address by loading its page in a hidden web view and polling it with a script.
 * The first non-empty answer ends the polling, frees the web view and starts a request that needs
 * only the response's MIME type; the type sets the kind of video and the callback is told true.
 * Running out of attempts frees everything and reports false instead. Timer and probe refer back
 * to the item weakly, so its owner must hold it in a shared_ptr until the callback has run.
 */
#include "video/ChannelDownItem.h"

#include "core/Common.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlConnectionDelegate.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/web/WebView.h"
#include "video/VideoTitleMarkup.h"

#include <algorithm>
#include <array>
#include <utility>

// Defines getVideo in the page: it takes the first video element, or the first source element when
// the video has no src of its own. A video with its own src is also paused; without a video
// element nothing is returned.
const char* const kGetVideoScriptLoader =
    "var script = document.createElement('script');script.type = 'text/javascript';"
    "script.text = \"function getVideo(){video =  document.getElementsByTagName('video')[0];"
    "if(video==undefined){}else{if(video.src==''|| video.src== undefined){video = "
    "document.getElementsByTagName('source')[0];return video.src;}video.pause();return video.src;}}\";"
    "document.getElementsByTagName('head')[0].appendChild(script);";

// Takes the first response's MIME type, then cancels, so that no body is loaded.
class ChannelDownItem::Probe : public fnd::UrlConnectionDelegate {
public:
    explicit Probe(std::weak_ptr<ChannelDownItem> item) : item_(std::move(item)) {}
    void connectionDidReceiveResponse(fnd::UrlTask& task, const fnd::UrlResponse& response) override {
        finish(response.mimeType);
        task.cancel();
    }
    void connectionDidFinishLoading(fnd::UrlTask&) override { finish(""); }
    void connectionDidFailWithError(fnd::UrlTask&, const fnd::Error&) override { finish(""); }

private:
    void finish(const std::string& mimeType) {
        // Reports once per probe: cancelling the task after the response may bring another
        // callback, which must not run the item's callback again.
        if (done_) return;
        done_ = true;
        const auto item = item_.lock();
        if (!item) return;
        item->probe_.reset();
        // A failed probe passes an empty type and still reports true, since the address is already
        // known and only its kind has to be guessed.
        item->settingVideoTypeWithMIMEContentType(mimeType);
        item->report(true);
    }
    std::weak_ptr<ChannelDownItem> item_;
    bool done_ = false;
};

ChannelDownItem::~ChannelDownItem() {
    if (timer_) timer_->invalidate();
    if (webV_) {
        webV_->stopLoading();
        webV_->removeFromSuperview();
    }
    if (probe_) probe_->cancel();
}

void ChannelDownItem::setItemTitle(const std::string& title) { itemTitle = cleanVideoTitleMarkup(title); }

void ChannelDownItem::getItemDownURLBackGroundOnView(const std::shared_ptr<ui::View>& view) {
    webV_ = ui::WebView::create({0, 0, 0, 0});
    // Another site's page: it, and the video address it names, reach nothing of this machine or
    // the local network.
    webV_->setShowsOutsideContent(true);
    if (const auto url = fnd::Url::parse(itemLinkURL)) webV_->loadRequest(fnd::UrlRequest(*url));
    if (view) view->addSubview(webV_);
    timerBegin();
}

void ChannelDownItem::timerBegin() {
    timerStop();
    const std::weak_ptr<ChannelDownItem> weak = weak_from_this();
    timer_ = fnd::Timer::scheduled(kPollInterval, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->getVideoDownPathWithWebview();
    });
    // Fires the first attempt without waiting for the interval. With ticks one second apart,
    // attempts 1 to 20 fall at about 0 to 19 s, and the tick at 20 s finds the count used up and
    // reports failure. The count is not reset here, so a restarted timer carries on from it.
    timer_->fire();
}

void ChannelDownItem::timerStop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void ChannelDownItem::getVideoDownPathWithWebview() {
    if (repeatCount >= kMaxAttempts) {
        freeWebviewAndTimer();
        report(false);
        return;
    }
    ++repeatCount;
    // The attempt was already counted, so polling without a web view still comes to an end.
    if (!webV_) return;
    // Defined anew on each attempt, because a function added to one document is lost when the page
    // moves to another.
    webV_->stringByEvaluatingJavaScriptFromString(kGetVideoScriptLoader);
    const auto address = webV_->stringByEvaluatingJavaScriptFromString("getVideo();");
    if (address.empty()) return;
    itemDownURL = address;
    // Polling ends before the probe starts, so no later tick can find the address again and launch
    // a second probe.
    freeWebviewAndTimer();
    startProbe();
}

void ChannelDownItem::freeWebviewAndTimer() {
    timerStop();
    if (webV_) {
        webV_->stopLoading();
        webV_->removeFromSuperview();
        webV_.reset();
    }
    ++freeCount_;
}

void ChannelDownItem::startProbe() {
    const auto url = fnd::Url::parse(itemDownURL);
    // An address that does not parse cannot be probed but still counts as found; the kind then
    // comes from the fallbacks.
    if (!url) {
        settingVideoTypeWithMIMEContentType("");
        report(true);
        return;
    }
    fnd::UrlRequest request(*url, fnd::UrlCachePolicy::UseProtocolCachePolicy, kProbeTimeout);
    request.allowsLocalNetwork = false;
    probe_ = fnd::UrlSession::connection(request, std::make_shared<Probe>(weak_from_this()));
}

void ChannelDownItem::settingVideoTypeWithMIMEContentType(std::string_view mimeType) {
    std::string lower(mimeType);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Searched in order, and the first marker contained in the type wins. "application/x-mpegURL"
    // is lowered, contains "mpegurl" and gives m3u8; "video/mp4" passes the first four markers and
    // gives mp4.
    static constexpr std::array<std::pair<const char*, const char*>, 6> kKinds = {{{"mpegurl", "m3u8"},
                                                                                   {"wav", "wav"},
                                                                                   {"avi", "avi"},
                                                                                   {"mpeg4", "m4e"},
                                                                                   {"mp4", "mp4"},
                                                                                   {"mpg", "mpeg"}}};
    itemVideoType.clear();
    for (const auto& [marker, kind] : kKinds) {
        if (lower.find(marker) != std::string::npos) {
            itemVideoType = kind;
            break;
        }
    }
    // "text/html" matches no marker, so the kind is taken from the page link, not the found
    // address, and is mp4 if that yields nothing.
    if (itemVideoType.empty()) itemVideoType = Common::getVideoTypeByDownPath(itemLinkURL);
    if (itemVideoType.empty()) itemVideoType = "mp4";
}

void ChannelDownItem::report(bool success) {
    if (itemVideoGeted) itemVideoGeted(success);
}
