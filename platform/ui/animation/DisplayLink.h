#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>
#include <memory>

namespace fnd {
class Timer;
}  // namespace fnd

namespace ui {

// Calls its action once per screen frame (60 Hz, on the main run loop through a fnd::Timer on
// the clock) while added to the run loop and not paused. The target is held weakly; the
// owner keeps the link (the run loop does not) and invalidates it when done.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    using Action = std::function<void(DisplayLink&)>;

    static std::shared_ptr<DisplayLink> displayLinkWithTarget(std::weak_ptr<const void> target, Action action);
    static std::shared_ptr<DisplayLink> create(Action action);
    ~DisplayLink();

    // Starts the frames (the run-loop mode of the platform call is not needed here).
    void addToRunLoop();
    void removeFromRunLoop();
    // Stops for good and lets go of the action.
    void invalidate();
    bool isValid() const { return valid_; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    // Frames between calls (1 = every frame); values below 1 are ignored.
    int frameInterval() const { return frameInterval_; }
    void setFrameInterval(int interval);
    // One frame's length (1/60 s) and the clock's uptime of the last frame.
    double duration() const { return kFrameDuration; }
    double timestamp() const { return timestamp_; }

    // A dictionary kept with the link (stored as a copy).
    const fnd::Json& userInfo() const;
    void setUserInfo(const fnd::Json& info);

    static constexpr double kFrameDuration = 1.0 / 60.0;

private:
    DisplayLink(std::weak_ptr<const void> target, bool hasTarget, Action action);
    void restartTimer();
    void frame();

    std::weak_ptr<const void> target_;
    bool hasTarget_ = false;
    Action action_;
    std::shared_ptr<fnd::Timer> timer_;
    std::unique_ptr<fnd::Json> userInfo_;
    bool valid_ = true;
    bool added_ = false;
    bool paused_ = false;
    int frameInterval_ = 1;
    double timestamp_ = 0;
};

}  // namespace ui
