/*
 * Plays a channel's stream in a page and reports its progress as status notifications.
 * TVPlayerKit::load() only records the page and video; playback starts when that page appears,
 * where viewDidAppear() builds the stream address and calls playStream(). The page's movie player
 * is created on first need, and its load and finish notifications become statuses sent through a
 * work queue. With decoding off, no stream is started and a preset status, if there is one, is
 * reported instead.
 */
#include "platform/kits/TVPlayerKit.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/services/MediaPlayer.h"
#include "platform/graphics/Color.h"
#include "platform/ui/core/View.h"

namespace kit {

// The observers were added under this page's address, so they must go with it.
TVPlayerPage::~TVPlayerPage() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// Uses player_ directly and not moviePlayer(), so playing a page without a player changes only its
// count and state.
void TVPlayerPage::play() {
    ++playCount_;
    state_ = State::Playing;
    if (player_) player_->play();
}

void TVPlayerPage::pause() {
    ++pauseCount_;
    state_ = State::Paused;
    if (player_) player_->pause();
}

void TVPlayerPage::reload() {
    ++reloadCount_;
    state_ = State::Playing;
    // Setting the same address again makes the player load it anew; a page that has never been
    // given a stream has nothing to load.
    if (player_ && !streamAddress_.empty()) player_->setContentURL(streamAddress_);
}

namespace {

void postStatus(const void* page, int status) {
    fnd::Json userInfo = fnd::Json::object();
    // The status travels as text: observers find "4", not the number 4.
    userInfo["status"] = std::to_string(status);
    fnd::NotificationCenter::defaultCenter().post(kTVPlayerStatusChangedNotification, page, std::move(userInfo));
}

}  // namespace

void TVPlayerPage::postStatusForTesting(int status) { postStatus(this, status); }

// The kit's player reports from its own thread; the page is named only by its address.
void postStatusFromKit(const void* page, int status) {
    // The address is only compared or passed on, never dereferenced, so the page may be gone by
    // the time the job runs.
    fnd::WorkQueue::global().async([page, status] { postStatus(page, status); });
}

const std::shared_ptr<svc::MoviePlayerController>& TVPlayerPage::moviePlayer() {
    if (!player_) {
        player_ = svc::MoviePlayerController::create();
        player_->setControlStyle(svc::MovieControlStyle::None);
        player_->setScalingMode(svc::MovieScalingMode::AspectFit);
        // Must follow the creation, since the observers are tied to this very player.
        observePlayer();
    }
    return player_;
}

std::shared_ptr<ui::View> TVPlayerPage::videoView() { return moviePlayer()->view(); }

void TVPlayerPage::observePlayer() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    const void* page = this;
    center.addObserver(
        this, svc::kMoviePlayerLoadStateDidChangeNotification,
        [page, player = std::weak_ptr(player_)](const fnd::Notification&) {
            const auto shown = player.lock();
            // Playable with pictures coming: the channel plays (autoplay starts it).
            if (shown && shown->loadState() == (svc::kMovieLoadStatePlayable | svc::kMovieLoadStatePlaythroughOK)) {
                postStatusFromKit(page, 4);
            }
        },
        player_.get());
    center.addObserver(
        this, svc::kMoviePlayerPlaybackDidFinishNotification,
        [page](const fnd::Notification& notification) {
            const int reason = notification.userInfo.value(svc::kMoviePlayerFinishReasonKey, 0);
            // Other ways of finishing, such as reaching the end, post no status.
            if (reason == static_cast<int>(svc::MovieFinishReason::PlaybackError)) postStatusFromKit(page, 5);
        },
        player_.get());
}

void TVPlayerPage::playStream(const std::string& address) {
    // Kept for reload(), and as the sign for viewDidAppear() that a stream has already been given.
    streamAddress_ = address;
    state_ = State::Playing;
    moviePlayer()->setShouldAutoplay(true);
    moviePlayer()->setContentURL(address);
}

void TVPlayerPage::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const auto& tv = TVPlayerKit::shared();
    // Only the page of the latest load() goes on, so there is at least one load call for back() to
    // return.
    if (tv.loadedPage().get() != this) return;
    if (svc::MoviePlayerController::decodingEnabled()) {
        // A page that appears again keeps its stream instead of starting over.
        if (streamAddress_.empty()) playStream(tv.streamAddress(tv.loadCalls().back().videoId));
        return;
    }
    if (const auto status = tv.statusOnAppear()) postStatusFromKit(this, *status);
}

TVPlayerKit& TVPlayerKit::shared() {
    static TVPlayerKit instance;
    return instance;
}

void TVPlayerKit::registerApp(const std::string& appKey, std::function<void(bool success)> completion) {
    appKey_ = appKey;
    // The registration takes effect at once, while the completion hears of it later on the main
    // loop, with the result as it stood at this call.
    registered_ = registerResult_;
    if (!completion) return;
    fnd::RunLoop::main().post([completion = std::move(completion), result = registerResult_] { completion(result); });
}

// A request is counted even when no answer is set, but then the completion is never called. The
// answer is copied, so changing it afterwards does not alter a reply already posted.
void TVPlayerKit::channelList(ChannelListCompletion completion) {
    ++channelListRequests_;
    if (!answer_ || !completion) return;
    fnd::RunLoop::main().post(
        [completion = std::move(completion), answer = *answer_] { completion(answer.list, answer.error); });
}

void TVPlayerKit::load(const std::string& videoId, const std::shared_ptr<TVPlayerPage>& page,
                       const std::string& playType) {
    loads_.push_back({videoId, page, playType});
    loaded_ = page;
}

// The record of load calls stays; only the current page is forgotten.
void TVPlayerKit::unload() {
    ++unloadCount_;
    loaded_.reset();
}

std::string TVPlayerKit::streamAddress(const std::string& videoId) const {
    std::string address = streamAddressFormat_;
    const auto slot = address.find("%s");
    // Only the first "%s" is filled: "live/%s.m3u8" with id "12" gives "live/12.m3u8". A format
    // without the slot is returned unchanged.
    if (slot != std::string::npos) address.replace(slot, 2, fnd::percentEscapeUrlArgument(videoId));
    return address;
}

// Assigning a fresh object resets the fields in place, so references from shared() stay valid.
void TVPlayerKit::resetForTesting() { *this = TVPlayerKit(); }

}  // namespace kit
