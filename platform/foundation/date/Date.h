#pragma once

#include <compare>

namespace fnd {

// An instant: seconds since 1970-01-01 00:00:00 UTC, with a fraction. A plain value;
// calendars, zones and formats turn it into local fields and text (Calendar.h,
// DateFormat.h).
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    // The clock's current instant (fnd::Clock, so tests see the manual clock).
    static Date now();

    constexpr double secondsSince1970() const { return seconds_; }
    constexpr Date adding(double seconds) const { return Date(seconds_ + seconds); }
    // Seconds from `other` to this instant (positive when this one is later).
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

}  // namespace fnd
