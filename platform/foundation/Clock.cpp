#include "platform/foundation/Clock.h"

#include <chrono>
#include <mutex>

namespace fnd {

namespace {

std::mutex clockMutex;
std::shared_ptr<Clock> installedClock;

}  // namespace

Clock& Clock::current() {
    std::lock_guard lock(clockMutex);
    if (!installedClock) installedClock = std::make_shared<SystemClock>();
    return *installedClock;
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex);
    installedClock = std::move(clock);
}

void Clock::installSystemClock() { install(std::make_shared<SystemClock>()); }

ManualClock* manualClock() { return dynamic_cast<ManualClock*>(&Clock::current()); }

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
