#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/TimeZone.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// The locale for machine formats: fixed English names, ASCII digits, Gregorian calendar,
// whatever the user's settings ("yyyy-MM-dd HH:mm:ss" always reads and writes the same).
inline constexpr std::string_view kPosixLocale = "en_US_POSIX";

// Date patterns use the Unicode pattern letters: "yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss",
// "MM-dd HH:mm", "EEEE" (weekday name), "M月d日" (text outside A-Z/a-z is copied), "'at' HH:mm".
// The zone defaults to the device zone, the locale to kPosixLocale ("zh_CN" for Chinese names).
// Formatters are built once per (pattern, locale, zone) and shared; every function is thread-safe.

// `date` as text in the pattern.
std::string formatDate(Date date, std::string_view pattern, const TimeZone& zone = TimeZone::system(),
                       std::string_view locale = kPosixLocale);

// The instant that `text` names in the pattern, or none when the text does not parse. The whole
// text must match (no trailing characters) and fields must be in range ("2026-02-30" fails).
// Fields the pattern lacks take their values from 1970-01-01 00:00:00 in the zone.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern,
                              const TimeZone& zone = TimeZone::system(), std::string_view locale = kPosixLocale);

// The instant in UTC as "yyyy-MM-dd HH:mm:ss +0000" (how the platform prints a date).
std::string utcDescription(Date date);

}  // namespace fnd
