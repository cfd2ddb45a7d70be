#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace fnd {

namespace {

std::mutex clockMutex;
std::shared_ptr<Clock> installedClock;

std::shared_ptr<Clock> installed() {
    std::lock_guard lock(clockMutex);
    if (!installedClock) installedClock = std::make_shared<SystemClock>();
    return installedClock;
}

// The clock current() hands out. Every reading goes to the clock installed at that moment and
// holds it for the call, so a reading on a background thread never runs on a clock that
// install() has just replaced (and freed) on the main thread.
class InstalledClock final : public Clock {
public:
    double now() const override { return installed()->now(); }
    double uptime() const override { return installed()->uptime(); }
};

}  // namespace

Clock& Clock::current() {
    static InstalledClock clock;
    return clock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::shared_ptr<Clock> replaced;
    {
        std::lock_guard lock(clockMutex);
        replaced = std::exchange(installedClock, std::move(clock));
    }
    // The replaced clock goes when its last reading ends, outside the lock.
}

void Clock::installSystemClock() { install(std::make_shared<SystemClock>()); }

ManualClock* manualClock() { return dynamic_cast<ManualClock*>(installed().get()); }

double SystemClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

double SystemClock::uptime() const {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

ManualClock::ManualClock(double wallStart, double uptimeStart) : wall_(wallStart), uptime_(uptimeStart) {}

double ManualClock::now() const { return wall_; }

double ManualClock::uptime() const { return uptime_; }

void ManualClock::advance(double seconds) {
    if (seconds <= 0) return;
    wall_.store(wall_.load() + seconds);
    uptime_.store(uptime_.load() + seconds);
}

void ManualClock::setNow(double secondsSince1970) { wall_ = secondsSince1970; }

}  // namespace fnd
