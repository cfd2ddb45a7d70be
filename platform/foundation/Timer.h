#pragma once

#include "platform/foundation/Task.h"

#include <functional>
#include <memory>

namespace fnd {

// A timer on the main run loop. The loop keeps a valid timer alive, so holders keep a
// shared or weak pointer and capture their own object weakly in the action.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Action = std::function<void(Timer&)>;

    // Schedules a timer that first fires after `interval` seconds (at least one millisecond).
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Action action);
    // A timer that is not scheduled until schedule() is called.
    static std::shared_ptr<Timer> create(double interval, bool repeats, Action action);

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void schedule();
    // Stops the timer for good; the loop lets go of it.
    void invalidate();
    bool isValid() const { return valid_; }
    // Fires now without changing the schedule; a one-shot timer then invalidates.
    void fire();

    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // The next fire time on the clock's uptime, or kDistantFuture when parked.
    double fireDate() const { return fireDate_; }
    // Moves the next firing to `uptime`; kDistantFuture parks the timer.
    void setFireDate(double uptime);
    // Parks the timer until resume(); it stays valid.
    void pause() { setFireDate(kDistantFuture); }
    // Moves the next firing to `afterSeconds` from now.
    void resume(double afterSeconds = 0.0);
    bool isPaused() const { return fireDate_ >= kDistantFuture; }

    static constexpr double kDistantFuture = 6.3e10;

private:
    Timer(double interval, bool repeats, Action action);
    void reschedule();
    void fireFromLoop();

    friend class RunLoop;

    double interval_;
    bool repeats_;
    Action action_;
    bool valid_ = true;
    bool scheduled_ = false;
    double fireDate_ = 0.0;
    TaskId entryId_ = 0;
};

}  // namespace fnd
