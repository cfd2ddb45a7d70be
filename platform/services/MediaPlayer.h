#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/controller/ViewController.h"

namespace fnd {
class Timer;
}  // namespace fnd

namespace ui {
class View;
}  // namespace ui

namespace svc {

class AudioStream;
class MovieDecoder;
class MovieView;
struct MovieFrame;
struct MovieStreamInfo;

// Posted by a movie player (sender = the player) when playback ends; user info
// kMoviePlayerFinishReasonKey = the MovieFinishReason as a number.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* kMoviePlayerFinishReasonKey = "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";
// Posted by a movie player (sender = the player) when its load state changes.
inline constexpr const char* kMoviePlayerLoadStateDidChangeNotification = "MPMoviePlayerLoadStateDidChangeNotification";

enum class MovieSourceType { Unknown = 0, File = 1, Streaming = 2 };
enum class MovieControlStyle { None = 0, Embedded = 1, Fullscreen = 2 };
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };
enum class MoviePlaybackState { Stopped = 0, Playing = 1, Paused = 2 };
enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };
// Load-state bits.
inline constexpr int kMovieLoadStateUnknown = 0;
inline constexpr int kMovieLoadStatePlayable = 1;
inline constexpr int kMovieLoadStatePlaythroughOK = 2;
inline constexpr int kMovieLoadStateStalled = 4;

// The system movie player. Main thread only.
// With decoding on (the program, and tests of playback), the content URL is opened with
// libavformat and decoded on a work queue (MovieDecoder): the view shows each picture when the
// clock reaches its time, the sound goes to the audio output, the load state turns playable
// with the first picture (autoplay then plays), the clock and the sound start with the first
// picture and, after a seek, go on from the seek's first picture, a stream that falls behind shows its last
// picture with the stalled load state, and the finished notification comes at the stream's
// real end, or with reason error (user info "error" holds why) when it cannot be opened or read.
// Stop closes the movie (the decoder, its sound and the picture shown go); play opens it again
// from its start.
// Each content logs one line: "movie player: <url> duration <seconds>" or
// "movie player: <url> failed: <reason>".
// With decoding off (most tests), nothing is read: a content URL "loads" on the next turn of the
// main loop, the position runs with the clock while playing, and when a duration is known
// (tests set it) playback ends there with the finished notification.
class MoviePlayerController : public std::enable_shared_from_this<MoviePlayerController> {
public:
    static std::shared_ptr<MoviePlayerController> create(const std::string& contentURL = "");
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    const std::string& contentURL() const { return contentURL_; }
    // A new content (even the same URL again) stops playback and loads from the start.
    void setContentURL(const std::string& url);
    MovieSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }
    MovieControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(MovieControlStyle style);
    MovieScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MovieScalingMode mode);
    bool shouldAutoplay() const { return autoplay_; }
    void setShouldAutoplay(bool autoplay);
    bool allowsAirPlay() const { return allowsAirPlay_; }
    void setAllowsAirPlay(bool allows) { allowsAirPlay_ = allows; }
    // The player's view (made on first use).
    std::shared_ptr<ui::View> view();

    void play();
    void pause();
    void stop();
    // The done control: playback stops and finishes with the reason user-exited.
    void exitByUser();

    MoviePlaybackState playbackState() const { return state_; }
    int loadState() const { return loadState_; }
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    // 0 while unknown (a live stream).
    double duration() const { return duration_; }
    // The movie's picture size in pixels; zero until it is open.
    gfx::Size naturalSize() const { return naturalSize_; }
    // The view draws pictures this many pixels large: they are converted to that size from now on.
    void setPictureSizeInPixels(int width, int height);
    // Every content URL set, in order.
    const std::vector<std::string>& contentURLHistory() const { return history_; }

    static void setDecodingEnabled(bool enabled);
    static bool decodingEnabled();

    // "loading", "playing", "stalled", "paused", "stopped", "ended" or "error".
    std::string stateName() const;
    // The time of the picture shown now; negative before the first.
    double shownFrameTime() const { return shownFrameTime_; }
    // Pictures of this content dropped so far: decoded but too late to be shown.
    std::uint64_t droppedFrames() const;
    // Sound frames (in the output's format) this content gave the audio output so far.
    std::int64_t audioFramesWritten() const;

    // Test drivers.
    void setDurationForTesting(double seconds);
    // Pictures decoded and waiting to be shown.
    std::size_t queuedFramesForTesting() const;
    // Ends playback now with `reason` and posts the finished notification.
    void finishPlaybackForTesting(MovieFinishReason reason);

private:
    MoviePlayerController();
    MovieView& movieView();
    void load();
    void closeContent();
    void startDecoding();
    void decoderOpened(const MovieStreamInfo& info);
    void decoderFailed(const std::string& reason);
    // Shows the picture due now, follows stalls and the end; runs on every tick and picture.
    void refreshPicture();
    void setLoadState(int state);
    bool clockShouldRun() const;
    // Starts or holds the clock (and the sound with it) as clockShouldRun() says.
    void updateClock();
    void holdClockAt(double seconds);
    void followStarving();
    void silenceAudio();
    void show(MovieFrame frame);
    void startTicking();
    // Moves the next tick to when the next queued picture is due (or the movie ends), at most
    // one tick interval away.
    void scheduleNextTick();
    void stopTicking();
    void scheduleEnd();
    void cancelEnd();
    void finish(MovieFinishReason reason, const std::string& error = "");

    std::string contentURL_;
    std::vector<std::string> history_;
    MovieSourceType sourceType_ = MovieSourceType::Unknown;
    MovieControlStyle controlStyle_ = MovieControlStyle::Embedded;
    MovieScalingMode scalingMode_ = MovieScalingMode::AspectFit;
    bool autoplay_ = true;
    bool allowsAirPlay_ = false;
    std::shared_ptr<MovieView> view_;
    std::unique_ptr<MovieDecoder> decoder_;
    std::shared_ptr<AudioStream> audio_;
    std::shared_ptr<fnd::Timer> ticker_;
    double shownFrameTime_ = -1;
    double lastPictureAt_ = 0;  // clock uptime of the last picture decoded or shown
    bool decoderEnded_ = false;
    bool failed_ = false;
    bool ended_ = false;
    bool showNextPicture_ = false;
    // Stopped while decoding: the movie was closed and opens again on play.
    bool reopenOnPlay_ = false;
    bool clockRunning_ = false;
    // Playing, with no picture to show since the clock passed the last one: the clock holds.
    bool starved_ = false;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    int loadState_ = kMovieLoadStateUnknown;
    double position_ = 0;       // at playStartedAt_ (or now, while the clock does not run)
    double playStartedAt_ = 0;  // clock uptime
    double duration_ = 0;
    gfx::Size naturalSize_;
    std::pair<int, int> pictureSizeInPixels_{0, 0};
    std::uint64_t loadGeneration_ = 0;
};

// The movie player page: a full-screen controller holding its own player, whose view fills
// the page. Create with ui::ViewController::create<MoviePlayerViewController>().
class MoviePlayerViewController : public ui::ViewController {
public:
    std::string className() const override { return "MPMoviePlayerViewController"; }
    const std::shared_ptr<MoviePlayerController>& moviePlayer() const { return player_; }
    void loadView() override;

protected:
    friend class ui::ViewController;
    void init() override;

private:
    std::shared_ptr<MoviePlayerController> player_;
};

// Presents a movie player page the platform's way (modally, animated).
void presentMoviePlayerViewController(ui::ViewController& presenter,
                                      const std::shared_ptr<MoviePlayerViewController>& page);

}  // namespace svc
