/*
 * The time shown is computed on demand from two anchors: siteStart_ is what the site showed at the
 * real moment realStart_, and a read adds the real seconds since then times speed_. A jump swaps
 * both anchors under the mutex that reads also take.
 */
#include "SiteClock.h"

#include <cmath>

namespace site {

namespace {

std::time_t localMidnightOf(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // -1 makes mktime work out whether daylight saving holds at midnight, which can differ from
    // the moment passed in.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

}  // namespace

SiteClock::RealNow SiteClock::defaultRealNow() {
    return [] { return std::chrono::system_clock::now(); };
}

SiteClock::SiteClock(std::optional<int> startMinuteOfDay, double speed, RealNow realNow)
    : realNow_(std::move(realNow)), realStart_(realNow_()), speed_(speed) {
    siteStart_ = startMinuteOfDay ? secondsOfToday(*startMinuteOfDay)
                                  : std::chrono::duration<double>(realStart_.time_since_epoch()).count();
}

double SiteClock::secondsOfToday(int minuteOfDay) const {
    // Through the calendar, so that a daylight-saving day still starts at the hour asked for.
    std::tm parts{};
    // Today is the real clock's date, even when the site's own time has run into another day.
    const std::time_t midnight = localMidnightOf(std::chrono::system_clock::to_time_t(realNow_()));
    localtime_r(&midnight, &parts);
    parts.tm_hour = minuteOfDay / 60;
    parts.tm_min = minuteOfDay % 60;
    parts.tm_isdst = -1;
    return static_cast<double>(std::mktime(&parts));
}

std::time_t SiteClock::now() const {
    const std::lock_guard lock(mutex_);
    const double elapsed = std::chrono::duration<double>(realNow_() - realStart_).count();
    return static_cast<std::time_t>(std::floor(siteStart_ + elapsed * speed_));
}

void SiteClock::jumpTo(int minuteOfDay) {
    const double seconds = secondsOfToday(minuteOfDay);
    const std::lock_guard lock(mutex_);
    // With speed 60, ten real seconds after a jump to 20:00 the clock shows 20:10.
    realStart_ = realNow_();
    siteStart_ = seconds;
}

}  // namespace site
