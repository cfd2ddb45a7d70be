#pragma once

#include <atomic>
#include <memory>

namespace fnd {

// The one source of time. The program runs on the system clock; tests install a
// manual clock and move it forward with RunLoop::advance.
class Clock {
public:
    virtual ~Clock() = default;

    // Wall-clock time in seconds since 1970-01-01 00:00:00 UTC.
    virtual double now() const = 0;
    // Monotonic seconds since an arbitrary start; timers are scheduled on it.
    virtual double uptime() const = 0;

    // Reads whichever clock is installed at the moment of each reading; safe from any thread.
    static Clock& current();
    // Replaces the clock; a reading under way on another thread finishes on the old one.
    static void install(std::shared_ptr<Clock> clock);
    static void installSystemClock();
};

class SystemClock final : public Clock {
public:
    double now() const override;
    double uptime() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double wallStart = kDefaultStart, double uptimeStart = 1000.0);

    double now() const override;
    double uptime() const override;

    // Moves both readings forward by `seconds` (never backwards).
    void advance(double seconds);
    // Sets the wall-clock reading only (a user changing the date).
    void setNow(double secondsSince1970);

    // 2026-12-13 10:00:00 +0800.
    static constexpr double kDefaultStart = 1797127200.0;

private:
    std::atomic<double> wall_;
    std::atomic<double> uptime_;
};

// The manual clock in use, or nullptr when the system clock runs. Main thread (tests): the
// pointer is good until the next install().
ManualClock* manualClock();

}  // namespace fnd
