#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace ui {
class View;
}  // namespace ui

namespace svc {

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

// The system movie player. It decodes nothing: a content URL "loads" on the next turn of
// the main loop (load state playable, with its notification; autoplay then plays), the
// position runs with the clock while playing, and when a duration is known (tests set it)
// playback ends there with the finished notification. Main thread only.
// With probing switched on (the program does), a content URL is first probed with libavformat
// on a work queue: success gives the playable state and the movie's duration, failure ends
// playback with the finished notification, reason error (user info "error" holds why). Each
// probe logs "movie player: <url> duration <seconds>" or "movie player: <url> failed: <reason>".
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
    void setControlStyle(MovieControlStyle style) { controlStyle_ = style; }
    MovieScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MovieScalingMode mode) { scalingMode_ = mode; }
    bool shouldAutoplay() const { return autoplay_; }
    void setShouldAutoplay(bool autoplay);
    bool allowsAirPlay() const { return allowsAirPlay_; }
    void setAllowsAirPlay(bool allows) { allowsAirPlay_ = allows; }
    // The player's view (made on first use).
    std::shared_ptr<ui::View> view();

    void play();
    void pause();
    void stop();

    MoviePlaybackState playbackState() const { return state_; }
    int loadState() const { return loadState_; }
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    // 0 while unknown (a live stream).
    double duration() const { return duration_; }
    // Every content URL set, in order.
    const std::vector<std::string>& contentURLHistory() const { return history_; }

    static void setProbingEnabled(bool enabled);
    static bool probingEnabled();

    // Test drivers.
    void setDurationForTesting(double seconds);
    // Ends playback now with `reason` and posts the finished notification.
    void finishPlaybackForTesting(MovieFinishReason reason);

private:
    MoviePlayerController() = default;
    void load();
    void probe(std::uint64_t generation);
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
    std::shared_ptr<ui::View> view_;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    int loadState_ = kMovieLoadStateUnknown;
    double position_ = 0;       // at playStartedAt_ (or now, when not playing)
    double playStartedAt_ = 0;  // clock uptime
    double duration_ = 0;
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
