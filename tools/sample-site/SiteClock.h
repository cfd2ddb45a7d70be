#pragma once

#include <chrono>
#include <ctime>
#include <functional>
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

private:
    static RealNow defaultRealNow();

    RealNow realNow_;
    std::chrono::system_clock::time_point realStart_;
    double siteStart_ = 0;
    double speed_ = 1;
};

}  // namespace site
