#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/TimeZone.h"

namespace fnd {

// Gregorian calendar fields of an instant in a zone (the device zone by default).
// `weekday` runs 1 (Sunday) to 7 (Saturday); `month` 1 to 12.
struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;

    bool operator==(const DateComponents&) const = default;
};

// The units a calendar difference is counted in; combine them with |.
enum class CalendarUnit : unsigned {
    year = 1u << 0,
    month = 1u << 1,
    day = 1u << 2,
    hour = 1u << 3,
    minute = 1u << 4,
    second = 1u << 5,
};

constexpr CalendarUnit operator|(CalendarUnit a, CalendarUnit b) {
    return static_cast<CalendarUnit>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

constexpr bool hasUnit(CalendarUnit set, CalendarUnit unit) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(unit)) != 0;
}

// The calendar fields of `date` (whole seconds; the fraction is dropped).
DateComponents dateComponents(Date date, const TimeZone& zone = TimeZone::system());

// The difference from `from` to `to` in the requested units, largest first: each unit
// takes as many whole steps as fit, the next one counts the rest. Units not asked for
// stay 0 and are carried by the smaller ones (without years, 14 months stay 14 months).
// Negative when `to` is earlier. `weekday` is always 0.
DateComponents calendarDifference(Date from, Date to, CalendarUnit units, const TimeZone& zone = TimeZone::system());

// Midnight at the start of the day that holds `date`.
Date startOfDay(Date date, const TimeZone& zone = TimeZone::system());

// `date` moved by each field of `delta` in turn, largest unit first (weekday is ignored).
// Month steps keep the day where the month allows it: January 31 plus one month is February 28 or 29.
Date addingComponents(Date date, const DateComponents& delta, const TimeZone& zone = TimeZone::system());

}  // namespace fnd
