#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>

namespace fnd {
class Timer;
}  // namespace fnd

namespace ui {

// A content-offset motion driven by the clock: one step per screen frame (1/60 s) on the main
// run loop. Two kinds:
// - timed: from `from` to `to` over a fixed duration with an ease-in-out curve (animated
//   setContentOffset, scroll to top, paging snaps, bounce-back);
// - decelerating: exponential decay by `rate` per millisecond, the position after t ms being
//   from + (to - from) * (1 - rate^t); it ends once less than half a point is left.
// The step callback receives each new offset; the finish callback runs once at the end (not
// when stopped). The owner holds the motion; destroying it stops the timer.
class ScrollMotion {
public:
    using Step = std::function<void(gfx::Point)>;
    using Finish = std::function<void()>;

    static std::unique_ptr<ScrollMotion> timed(gfx::Point from, gfx::Point to, double duration, Step step,
                                               Finish finish);
    static std::unique_ptr<ScrollMotion> decelerating(gfx::Point from, gfx::Point to, double rate, Step step,
                                                      Finish finish);
    ~ScrollMotion();
    ScrollMotion(const ScrollMotion&) = delete;
    ScrollMotion& operator=(const ScrollMotion&) = delete;

    void stop();
    bool isRunning() const;
    gfx::Point target() const { return to_; }
    // The time a deceleration from `from` to `to` at `rate` takes, in seconds.
    static double decelerationDuration(gfx::Point from, gfx::Point to, double rate);

    static constexpr double kFrame = 1.0 / 60.0;

private:
    ScrollMotion(gfx::Point from, gfx::Point to, double duration, bool decays, double rate, Step step, Finish finish);
    void start();
    void tick();
    gfx::Point positionAt(double elapsed) const;

    gfx::Point from_;
    gfx::Point to_;
    double duration_;
    bool decays_;
    double rate_;
    double startTime_ = 0;
    Step step_;
    Finish finish_;
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<bool> alive_;
};

}  // namespace ui
