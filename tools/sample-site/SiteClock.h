#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>

namespace site {

// The site's own clock, which drives its live match day: it starts at the real time, or at a
// chosen local time of today, and runs `speed` times as fast as real time (0 stands still).
class SiteClock {
public:
    using RealNow = std::function<std::chrono::system_clock::time_point()>;

    // `startMinuteOfDay`: the local time of today the clock shows at its creation (none: now).
    SiteClock(std::optional<int> startMinuteOfDay, double speed, RealNow realNow = defaultRealNow());

    // The site's time, in seconds since 1970.
    std::time_t now() const;
    // Sets the clock to that local time of today; it runs on from there at its speed.
    void jumpTo(int minuteOfDay);

private:
    static RealNow defaultRealNow();
    double secondsOfToday(int minuteOfDay) const;

    RealNow realNow_;
    mutable std::mutex mutex_;
    std::chrono::system_clock::time_point realStart_;
    double siteStart_ = 0;
    double speed_ = 1;
};

}  // namespace site
