#include "platform/services/MediaPlayer.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MovieDecoder.h"
#include "platform/services/MovieView.h"

namespace svc {

namespace {

std::atomic<bool> decoding{false};

// While playing, the player wakes when the next queued picture is due, and at least this often
// (the controls' times, a stall, sound alone).
constexpr double kTickSeconds = 0.25;
// A playing stream whose decoder gave no picture for this long is stalled.
constexpr double kStallSeconds = 0.5;
// The clock holds once it is this far past the last picture with none waiting while the decoder
// waits for the movie's data (a decoder that only falls behind catches up instead, by dropping
// the pictures it is late for).
constexpr double kStarvedAfterSeconds = 0.25;
// The clock counts from the process's uptime, so at the moment it was woken for it can come out
// a hair short of that time: what is due this close to the clock is due now (as the decoder's
// pictures are), or the player would be woken for it again at once, without end.
constexpr double kDueSlackSeconds = 1e-6;

std::string movieSecondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

}  // namespace

void MoviePlayerController::setDecodingEnabled(bool enabled) { decoding = enabled; }

bool MoviePlayerController::decodingEnabled() { return decoding; }

MoviePlayerController::MoviePlayerController() = default;

std::shared_ptr<MoviePlayerController> MoviePlayerController::create(const std::string& contentURL) {
    std::shared_ptr<MoviePlayerController> player(new MoviePlayerController());
    if (!contentURL.empty()) player->setContentURL(contentURL);
    return player;
}

MoviePlayerController::~MoviePlayerController() {
    fnd::RunLoop::main().cancelAll(this);
    if (ticker_) ticker_->invalidate();
    silenceAudio();
}

// The sound already given to the device goes with the content: the decoder, which may live a
// little longer, holds the stream too.
void MoviePlayerController::silenceAudio() {
    if (!audio_) return;
    audio_->setPaused(true);
    audio_->flush();
    audio_.reset();
}

void MoviePlayerController::setContentURL(const std::string& url) {
    closeContent();
    contentURL_ = url;
    history_.push_back(url);
    naturalSize_ = {};
    if (url.empty()) return;
    if (decoding) {
        startDecoding();
        return;
    }
    fnd::RunLoop::main().post(weak_from_this(), [generation = loadGeneration_](MoviePlayerController& self) {
        if (self.loadGeneration_ == generation) self.load();
    });
}

// Stopped at the start with nothing decoded: the decoder, its sound and the picture shown go,
// and what the old decoder still sends is ignored.
void MoviePlayerController::closeContent() {
    cancelEnd();
    stopTicking();
    decoder_.reset();
    silenceAudio();
    clockRunning_ = false;
    starved_ = false;
    state_ = MoviePlaybackState::Stopped;
    position_ = 0;
    loadState_ = kMovieLoadStateUnknown;
    shownFrameTime_ = -1;
    decoderEnded_ = failed_ = ended_ = showNextPicture_ = reopenOnPlay_ = false;
    if (view_) view_->setPicture({});
    ++loadGeneration_;
}

void MoviePlayerController::startDecoding() {
    audio_ = AudioOutput::shared().openStream();
    audio_->setPaused(true);
    // The decoder's calls come from its thread: each goes to the main loop, for this content only.
    const auto onMain = [weak = weak_from_this(), generation = loadGeneration_](auto call) {
        fnd::RunLoop::main().post(weak, [generation, call = std::move(call)](MoviePlayerController& self) {
            if (self.loadGeneration_ == generation) call(self);
        });
    };
    MovieDecoder::Listener listener;
    listener.opened = [onMain](const MovieStreamInfo& info) {
        onMain([info](MoviePlayerController& self) { self.decoderOpened(info); });
    };
    listener.frameQueued = [onMain] {
        onMain([](MoviePlayerController& self) {
            self.lastPictureAt_ = fnd::Clock::current().uptime();
            self.refreshPicture();
        });
    };
    listener.ended = [onMain] {
        onMain([](MoviePlayerController& self) {
            self.decoderEnded_ = true;
            self.refreshPicture();
        });
    };
    listener.failed = [onMain](const std::string& reason) {
        onMain([reason](MoviePlayerController& self) { self.decoderFailed(reason); });
    };
    decoder_ = std::make_unique<MovieDecoder>(contentURL_, std::move(listener), audio_);
    decoder_->setPictureSize(pictureSizeInPixels_.first, pictureSizeInPixels_.second);
    decoder_->start();
}

void MoviePlayerController::decoderOpened(const MovieStreamInfo& info) {
    duration_ = info.duration;
    naturalSize_ = {static_cast<double>(info.width), static_cast<double>(info.height)};
    fnd::log("movie player: " + contentURL_ + " duration " + movieSecondsText(duration_));
    // A stream of sound alone is playable once it is open.
    if (info.width == 0) load();
}

void MoviePlayerController::decoderFailed(const std::string& reason) {
    if (loadState_ == kMovieLoadStateUnknown) fnd::log("movie player: " + contentURL_ + " failed: " + reason);
    else fnd::log("movie player: " + contentURL_ + " failed while playing: " + reason);
    failed_ = true;
    finish(MovieFinishReason::PlaybackError, reason);
    decoder_.reset();
    if (audio_) audio_->flush();
}

void MoviePlayerController::load() {
    setLoadState(kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK);
    if (autoplay_ && state_ == MoviePlaybackState::Stopped) play();
    if (view_) view_->refreshControls();
}

void MoviePlayerController::setLoadState(int state) {
    if (loadState_ == state) return;
    loadState_ = state;
    updateClock();
    fnd::NotificationCenter::defaultCenter().post(kMoviePlayerLoadStateDidChangeNotification, this);
}

// Decoded, the clock runs only while playing with pictures coming: from the first picture on,
// from a seek's first picture on, and not while the stream starves. Without decoding it runs
// while playing.
bool MoviePlayerController::clockShouldRun() const {
    if (state_ != MoviePlaybackState::Playing) return false;
    if (!decoder_) return true;
    return (loadState_ & kMovieLoadStatePlayable) && !starved_ && !showNextPicture_;
}

void MoviePlayerController::holdClockAt(double seconds) {
    clockRunning_ = false;
    position_ = seconds;
    if (audio_) audio_->setPaused(true);
}

void MoviePlayerController::updateClock() {
    const bool run = clockShouldRun();
    if (run == clockRunning_) return;
    if (run) {
        playStartedAt_ = fnd::Clock::current().uptime();
    } else {
        position_ = currentPlaybackTime();
    }
    clockRunning_ = run;
    if (audio_) audio_->setPaused(!run);
}

void MoviePlayerController::refreshPicture() {
    if (!decoder_) return;
    if (loadState_ == kMovieLoadStateUnknown || showNextPicture_) {
        // The first picture, and the first after a seek, shows at once (playing or not); the
        // first makes the movie playable.
        const auto first = decoder_->nextFrameTime();
        if (!first) return;
        showNextPicture_ = false;
        if (auto frame = decoder_->takeFrameDueBy(*first)) show(std::move(*frame));
        if (loadState_ == kMovieLoadStateUnknown) {
            load();
            // Playing may have been asked for before: the clock has just started, and the next
            // picture, perhaps decoded already, comes by the tick (the decoder only tells of a
            // picture that arrives to an empty queue).
            scheduleNextTick();
            return;
        }
        updateClock();
    }
    followStarving();
    const double now = currentPlaybackTime();
    decoder_->setPlaybackPosition(clockRunning_ ? now : -1);
    if (auto frame = decoder_->takeFrameDueBy(now)) show(std::move(*frame));
    if (state_ == MoviePlaybackState::Playing) {
        // Stalled: nothing waits to be shown and the decoder has given nothing for a while (a
        // decoder that only falls behind still plays, showing the pictures it has when they come;
        // sound past the last picture plays on).
        const bool waiting = !decoderEnded_ && !decoder_->picturesEnded() && decoder_->queuedFrames() == 0 &&
                             now > shownFrameTime_;
        const bool behind = waiting && fnd::Clock::current().uptime() - lastPictureAt_ > kStallSeconds;
        setLoadState(behind ? (kMovieLoadStatePlayable | kMovieLoadStateStalled)
                            : (kMovieLoadStatePlayable | kMovieLoadStatePlaythroughOK));
    }
    // The end: every picture shown and the clock there (or the position set to the duration).
    const double end = duration_ > 0 ? duration_ : shownFrameTime_;
    const bool atEnd = state_ == MoviePlaybackState::Playing ? currentPlaybackTime() + kDueSlackSeconds >= end
                                                              : duration_ > 0 && position_ >= duration_;
    if (decoderEnded_ && decoder_->queuedFrames() == 0 && atEnd && !ended_) {
        ended_ = true;
        holdClockAt(end);
        finish(MovieFinishReason::PlaybackEnded);
    }
    if (view_) view_->refreshControls();
    scheduleNextTick();
}

// While playing, the clock holds when the stream starves (no picture waits, the clock has passed
// the last one and the decoder waits for data), and goes on from the next picture's time when
// one comes.
void MoviePlayerController::followStarving() {
    if (state_ != MoviePlaybackState::Playing || !(loadState_ & kMovieLoadStatePlayable)) return;
    const auto next = decoder_->nextFrameTime();
    const bool noneComing = decoderEnded_ || decoder_->picturesEnded();
    if (starved_) {
        if (!next && !noneComing) return;
        starved_ = false;
        if (next) position_ = std::min(position_, *next);
        updateClock();
        return;
    }
    if (next || noneComing || shownFrameTime_ < 0 || !decoder_->isWaitingForData()) return;
    if (currentPlaybackTime() <= shownFrameTime_ + kStarvedAfterSeconds) return;
    starved_ = true;
    updateClock();
}

void MoviePlayerController::show(MovieFrame frame) {
    shownFrameTime_ = frame.time;
    lastPictureAt_ = fnd::Clock::current().uptime();
    movieView().setPicture(std::move(frame.image));
}

void MoviePlayerController::scheduleNextTick() {
    if (!ticker_ || !ticker_->isValid() || state_ != MoviePlaybackState::Playing) return;
    const double uptime = fnd::Clock::current().uptime();
    std::optional<double> next = decoder_ ? decoder_->nextFrameTime() : std::nullopt;
    if (!next && decoderEnded_ && duration_ > 0) next = duration_;
    double fireAt = uptime + kTickSeconds;
    if (next && clockRunning_) fireAt = std::min(fireAt, std::max(uptime, playStartedAt_ + (*next - position_)));
    ticker_->setFireDate(fireAt);
}

void MoviePlayerController::startTicking() {
    if (!decoder_ || (ticker_ && ticker_->isValid())) return;
    ticker_ = fnd::Timer::scheduled(kTickSeconds, true, [weak = weak_from_this()](fnd::Timer& timer) {
        if (const auto self = weak.lock()) {
            self->refreshPicture();
        } else {
            timer.invalidate();
        }
    });
}

void MoviePlayerController::stopTicking() {
    if (ticker_) ticker_->invalidate();
    ticker_.reset();
}

void MoviePlayerController::setPictureSizeInPixels(int width, int height) {
    if (pictureSizeInPixels_ == std::pair{width, height}) return;
    pictureSizeInPixels_ = {width, height};
    if (decoder_) decoder_->setPictureSize(width, height);
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
    controlStyle_ = style;
    if (view_) view_->refreshControls();
}

void MoviePlayerController::setScalingMode(MovieScalingMode mode) {
    scalingMode_ = mode;
    if (view_) view_->setNeedsDisplay();
}

void MoviePlayerController::setShouldAutoplay(bool autoplay) {
    autoplay_ = autoplay;
    if (autoplay && loadState_ != kMovieLoadStateUnknown && state_ == MoviePlaybackState::Stopped) play();
}

MovieView& MoviePlayerController::movieView() {
    if (!view_) {
        view_ = ui::View::make<MovieView>();
        view_->setBackgroundColor(gfx::Color::black());
        view_->setPlayer(weak_from_this());
        view_->refreshControls();
    }
    return *view_;
}

std::shared_ptr<ui::View> MoviePlayerController::view() {
    movieView();
    return view_;
}

double MoviePlayerController::currentPlaybackTime() const {
    if (!clockRunning_) return position_;
    const double played = position_ + (fnd::Clock::current().uptime() - playStartedAt_);
    return duration_ > 0 ? std::min(played, duration_) : played;
}

void MoviePlayerController::setCurrentPlaybackTime(double seconds) {
    position_ = std::max(0.0, duration_ > 0 ? std::min(seconds, duration_) : seconds);
    playStartedAt_ = fnd::Clock::current().uptime();
    if (decoder_) {
        decoder_->seek(position_);
        decoderEnded_ = false;
        starved_ = false;
        // As at open, the clock and the sound hold until the seek's first picture shows: the
        // time the seek takes to decode would otherwise leave the sound behind the pictures.
        // Sound alone goes on with its clock.
        showNextPicture_ = naturalSize_.width > 0;
        updateClock();
        lastPictureAt_ = fnd::Clock::current().uptime();
        if (audio_) audio_->flush();
    }
    if (state_ == MoviePlaybackState::Playing) scheduleEnd();
    if (view_) view_->refreshControls();
}

void MoviePlayerController::play() {
    if (contentURL_.empty() || state_ == MoviePlaybackState::Playing || failed_) return;
    if (reopenOnPlay_) {
        // From its start, showing its first picture as at open.
        reopenOnPlay_ = false;
        position_ = 0;
        startDecoding();
    }
    if (duration_ > 0 && position_ >= duration_) setCurrentPlaybackTime(0);
    if (decoder_ && ended_) {
        ended_ = false;
        setCurrentPlaybackTime(0);
    }
    state_ = MoviePlaybackState::Playing;
    lastPictureAt_ = fnd::Clock::current().uptime();
    updateClock();
    scheduleEnd();
    startTicking();
    scheduleNextTick();
    if (view_) view_->refreshControls();
}

void MoviePlayerController::pause() {
    if (state_ != MoviePlaybackState::Playing) return;
    state_ = MoviePlaybackState::Paused;
    updateClock();
    cancelEnd();
    stopTicking();
    if (view_) view_->refreshControls();
}

void MoviePlayerController::stop() {
    if (decoder_) {
        // A stopped player holds no open movie, thread work or pictures: play opens it again.
        closeContent();
        reopenOnPlay_ = true;
        if (view_) view_->refreshControls();
        return;
    }
    cancelEnd();
    stopTicking();
    state_ = MoviePlaybackState::Stopped;
    updateClock();
    if (decoder_ && position_ != 0) setCurrentPlaybackTime(0);
    position_ = 0;
    if (view_) view_->refreshControls();
}

void MoviePlayerController::exitByUser() {
    finish(MovieFinishReason::UserExited);
    position_ = 0;
}

std::string MoviePlayerController::stateName() const {
    if (failed_) return "error";
    if (ended_) return "ended";
    if (contentURL_.empty() || reopenOnPlay_) return "stopped";
    if (loadState_ == kMovieLoadStateUnknown) return "loading";
    switch (state_) {
        case MoviePlaybackState::Playing: return (loadState_ & kMovieLoadStateStalled) ? "stalled" : "playing";
        case MoviePlaybackState::Paused: return "paused";
        case MoviePlaybackState::Stopped: return "stopped";
    }
    return "stopped";
}

std::uint64_t MoviePlayerController::droppedFrames() const { return decoder_ ? decoder_->droppedFrames() : 0; }

std::int64_t MoviePlayerController::audioFramesWritten() const { return audio_ ? audio_->framesWritten() : 0; }

std::size_t MoviePlayerController::queuedFramesForTesting() const { return decoder_ ? decoder_->queuedFrames() : 0; }

void MoviePlayerController::setDurationForTesting(double seconds) {
    position_ = currentPlaybackTime();
    playStartedAt_ = fnd::Clock::current().uptime();
    duration_ = std::max(0.0, seconds);
    if (state_ == MoviePlaybackState::Playing) scheduleEnd();
}

void MoviePlayerController::finishPlaybackForTesting(MovieFinishReason reason) { finish(reason); }

// Without decoding, playback ends by the clock at the known duration.
void MoviePlayerController::scheduleEnd() {
    cancelEnd();
    if (duration_ <= 0 || decoder_) return;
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
    cancelEnd();
    stopTicking();
    state_ = MoviePlaybackState::Stopped;
    updateClock();
    if (view_) view_->refreshControls();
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
