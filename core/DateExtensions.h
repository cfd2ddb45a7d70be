#pragma once

#include "core/DateFormatter.h"
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/date/Date.h"

#include <optional>
#include <string>
#include <string_view>

// Small date operations under the app's own names. Zones are the device's.

// A new formatter with the pattern and the device zone.
DateFormatter dateFormat(std::string_view pattern);
// The date in "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd".
std::string stringFromDate(fnd::Date date);
std::string jsonStringFromDate(fnd::Date date);
// The date that a "yyyy-MM-dd HH:mm:ss" text names; none when it does not parse.
std::optional<fnd::Date> dateFromString(std::string_view text);
// The date one day (86 400 s) later.
fnd::Date oldTimeFromDate(fnd::Date date);
// The current Unix time in whole seconds (rounded) as decimal text.
std::string dateString();
// Whole days from the date to now.
long long daysAgeFromCurrentDate(fnd::Date date);
// "%d小时前", "%d分钟前", "%d秒前" within a day, else the date as "MM-dd HH:mm".
std::string conversionCurrentDateForAge(fnd::Date date);

// The date's seconds since 1970, rounded, as decimal text.
std::string timestamp(fnd::Date date);
// The current time in seconds since 1970, with its fraction.
double timestamp();
// Year, month, day, hour, minute and second of the date.
fnd::DateComponents components(fnd::Date date);
bool isThisYear(fnd::Date date);
// Midnight at the start of the date's day.
fnd::Date ymdDate(fnd::Date date);
// True when the date's day, moved on by n calendar days, is today (across month and year ends).
bool calWithValue(fnd::Date date, long long n);
bool isToday(fnd::Date date);
bool isYesToday(fnd::Date date);
// The difference from one date to another in the given units.
fnd::DateComponents dateComponents(fnd::CalendarUnit unit, fnd::Date fromDate, fnd::Date toDate);
