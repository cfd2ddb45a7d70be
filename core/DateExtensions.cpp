/*
 * Formats, parses and compares dates. Text conversions use a DateFormatter built anew for the
 * call, and calendar questions go to the platform's calendar functions. The tests for today and
 * yesterday both come down to comparing midnights in calWithValue. Several functions read the
 * clock themselves, so the same argument can give another answer later.
 */
#include "core/DateExtensions.h"

#include "platform/foundation/format/StringWithFormat.h"

#include <cmath>

DateFormatter dateFormat(std::string_view pattern) { return DateFormatter{std::string(pattern)}; }

std::string stringFromDate(fnd::Date date) { return dateFormat("yyyy-MM-dd HH:mm:ss").stringFromDate(date); }

std::string jsonStringFromDate(fnd::Date date) { return dateFormat("yyyy-MM-dd").stringFromDate(date); }

std::optional<fnd::Date> dateFromString(std::string_view text) {
    return dateFormat("yyyy-MM-dd HH:mm:ss").dateFromString(std::string(text));
}

// Adds a fixed number of seconds and not a calendar day, so the local clock time can differ across
// a daylight-saving change.
fnd::Date oldTimeFromDate(fnd::Date date) { return date.adding(86400); }

std::string dateString() { return fnd::stringWithFormat("%.0lf", fnd::Date::now().secondsSince1970()); }

long long daysAgeFromCurrentDate(fnd::Date date) {
    return fnd::calendarDifference(date, fnd::Date::now(), fnd::CalendarUnit::day).day;
}

std::string conversionCurrentDateForAge(fnd::Date date) {
    using fnd::CalendarUnit;
    const auto units = CalendarUnit::month | CalendarUnit::day | CalendarUnit::hour | CalendarUnit::minute |
                       CalendarUnit::second;
    const auto age = fnd::calendarDifference(date, fnd::Date::now(), units);
    // The largest unit that is not zero decides, so the order of the tests matters: 2 hours and 10
    // minutes give "2小时前", not "10分钟前".
    if (age.month < 1 && age.day < 1) {
        if (age.hour >= 1) return fnd::stringWithFormat("%d小时前", age.hour);
        if (age.minute >= 1) return fnd::stringWithFormat("%d分钟前", age.minute);
        if (age.second >= 1) return fnd::stringWithFormat("%d秒前", age.second);
        // Reached when no unit is 1 or more, as for a date of this very moment.
        return "5秒前";
    }
    DateFormatter formatter{"MM-dd HH:mm"};
    formatter.locale = "zh_CN";
    return formatter.stringFromDate(date);
}

std::string timestamp(fnd::Date date) { return fnd::stringWithFormat("%.0f", date.secondsSince1970()); }

double timestamp() { return fnd::Date::now().secondsSince1970(); }

fnd::DateComponents components(fnd::Date date) { return fnd::dateComponents(date); }

bool isThisYear(fnd::Date date) { return components(date).year == components(fnd::Date::now()).year; }

fnd::Date ymdDate(fnd::Date date) { return fnd::startOfDay(date); }

bool calWithValue(fnd::Date date, long long n) {
    fnd::DateComponents shift;
    shift.day = static_cast<int>(n);
    // Both sides are midnights, so the time of day does not count. With n = 1, yesterday 23:50
    // becomes yesterday 00:00, then today 00:00, and matches.
    const fnd::Date movedDay = fnd::startOfDay(fnd::addingComponents(ymdDate(date), shift));
    return movedDay == ymdDate(fnd::Date::now());
}

bool isToday(fnd::Date date) { return calWithValue(date, 0); }

bool isYesToday(fnd::Date date) { return calWithValue(date, 1); }

fnd::DateComponents dateComponents(fnd::CalendarUnit unit, fnd::Date fromDate, fnd::Date toDate) {
    return fnd::calendarDifference(fromDate, toDate, unit);
}
