#include "platform/services/MediaPlayer.h"

#include <algorithm>
#include <atomic>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/services/MoviePlayerProbe.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/ui/core/View.h"

namespace svc {

namespace {

std::atomic<bool> probing{false};

// The players' probes, one at a time.
fnd::WorkQueue& probeQueue() {
    static fnd::WorkQueue queue("svc.movie-probe", 1);
    return queue;
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

void MoviePlayerController::setProbingEnabled(bool enabled) { probing = enabled; }

bool MoviePlayerController::probingEnabled() { return probing; }

std::shared_ptr<MoviePlayerController> MoviePlayerController::create(const std::string& contentURL) {
    std::shared_ptr<MoviePlayerController> player(new MoviePlayerController());
    if (!contentURL.empty()) player->setContentURL(contentURL);
    return player;
}

MoviePlayerController::~MoviePlayerController() { fnd::RunLoop::main().cancelAll(this); }

void MoviePlayerController::setContentURL(const std::string& url) {
    cancelEnd();
    contentURL_ = url;
    history_.push_back(url);
    state_ = MoviePlaybackState::Stopped;
    position_ = 0;
    loadState_ = kMovieLoadStateUnknown;
    ++loadGeneration_;
    if (url.empty()) return;
    if (probing) {
        probe(loadGeneration_);
        return;
    }
    fnd::RunLoop::main().post(weak_from_this(), [generation = loadGeneration_](MoviePlayerController& self) {
        if (self.loadGeneration_ == generation) self.load();
    });
}

void MoviePlayerController::probe(std::uint64_t generation) {
    probeQueue().async([weak = weak_from_this(), url = contentURL_, generation] {
        const MovieProbeResult result = probeMovie(url);
        fnd::log("movie player: " + url +
                 (result.playable ? " duration " + secondsText(result.duration) : " failed: " + result.reason));
        fnd::RunLoop::main().post(weak, [result, generation](MoviePlayerController& self) {
            if (self.loadGeneration_ != generation) return;
            if (!result.playable) {
                self.finish(MovieFinishReason::PlaybackError, result.reason);
                return;
            }
            self.duration_ = result.duration;
            self.load();
        });
    });
}

void MoviePlayerController::load() {
    loadState_ = kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK;
    fnd::NotificationCenter::defaultCenter().post(kMoviePlayerLoadStateDidChangeNotification, this);
    if (autoplay_ && state_ == MoviePlaybackState::Stopped) play();
}

void MoviePlayerController::setShouldAutoplay(bool autoplay) {
    autoplay_ = autoplay;
    if (autoplay && loadState_ != kMovieLoadStateUnknown && state_ == MoviePlaybackState::Stopped) play();
}

std::shared_ptr<ui::View> MoviePlayerController::view() {
    if (!view_) {
        view_ = ui::View::create();
        view_->setBackgroundColor(gfx::Color::black());
    }
    return view_;
}

double MoviePlayerController::currentPlaybackTime() const {
    if (state_ != MoviePlaybackState::Playing) return position_;
    const double played = position_ + (fnd::Clock::current().uptime() - playStartedAt_);
    return duration_ > 0 ? std::min(played, duration_) : played;
}

void MoviePlayerController::setCurrentPlaybackTime(double seconds) {
    position_ = std::max(0.0, duration_ > 0 ? std::min(seconds, duration_) : seconds);
    playStartedAt_ = fnd::Clock::current().uptime();
    if (state_ == MoviePlaybackState::Playing) scheduleEnd();
}

void MoviePlayerController::play() {
    if (contentURL_.empty() || state_ == MoviePlaybackState::Playing) return;
    if (duration_ > 0 && position_ >= duration_) position_ = 0;
    state_ = MoviePlaybackState::Playing;
    playStartedAt_ = fnd::Clock::current().uptime();
    scheduleEnd();
}

void MoviePlayerController::pause() {
    if (state_ != MoviePlaybackState::Playing) return;
    position_ = currentPlaybackTime();
    state_ = MoviePlaybackState::Paused;
    cancelEnd();
}

void MoviePlayerController::stop() {
    cancelEnd();
    state_ = MoviePlaybackState::Stopped;
    position_ = 0;
}

void MoviePlayerController::setDurationForTesting(double seconds) {
    position_ = currentPlaybackTime();
    playStartedAt_ = fnd::Clock::current().uptime();
    duration_ = std::max(0.0, seconds);
    if (state_ == MoviePlaybackState::Playing) scheduleEnd();
}

void MoviePlayerController::finishPlaybackForTesting(MovieFinishReason reason) { finish(reason); }

void MoviePlayerController::scheduleEnd() {
    cancelEnd();
    if (duration_ <= 0) return;
    const double remaining = std::max(0.0, duration_ - currentPlaybackTime());
    fnd::RunLoop::main().postAfter(
        remaining,
        [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->finish(MovieFinishReason::PlaybackEnded);
        },
        this);
}

void MoviePlayerController::cancelEnd() { fnd::RunLoop::main().cancelAll(this); }

void MoviePlayerController::finish(MovieFinishReason reason, const std::string& error) {
    position_ = currentPlaybackTime();
    cancelEnd();
    state_ = MoviePlaybackState::Stopped;
    fnd::Json userInfo = fnd::Json::object();
    userInfo[kMoviePlayerFinishReasonKey] = static_cast<int>(reason);
    if (!error.empty()) userInfo["error"] = error;
    fnd::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, this, std::move(userInfo));
}

void MoviePlayerViewController::init() {
    player_ = MoviePlayerController::create();
    player_->setControlStyle(MovieControlStyle::Fullscreen);
}

void MoviePlayerViewController::loadView() {
    ui::ViewController::loadView();
    const auto playerView = player_->view();
    playerView->setFrame(view()->bounds());
    playerView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(playerView);
}

void presentMoviePlayerViewController(ui::ViewController& presenter,
                                      const std::shared_ptr<MoviePlayerViewController>& page) {
    presenter.presentViewController(page, true);
}

}  // namespace svc
