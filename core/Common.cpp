/*
 * Holds the date part of the utility class: local wall-clock dates, digit-only time keys and texts
 * telling how long ago something happened. The keys start from a date shifted by the zone offset,
 * whereas elapsed times are measured from the unshifted current instant. The two kinds of date
 * must not be mixed, or results would be off by that offset.
 */
#include "core/Common.h"

#include "core/DateFormatter.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/date/TimeZone.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"

namespace {

constexpr const char* kFullPattern = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDayPattern = "yyyy-MM-dd";
constexpr const char* kForumPattern = "yyyy-MM-dd HH:mm";

// Removes the parts in the order given. " +0000" has to come before " ", because once the blank is
// gone it no longer matches and "+0000" would stay in the key.
std::string removeAll(std::string text, std::initializer_list<std::string_view> parts) {
    for (const auto part : parts) text = fnd::replaceAll(text, part, "");
    return text;
}

// Seconds from the instant the text names to now; 0 when it does not parse.
double secondsAgo(const std::optional<fnd::Date>& date) {
    return date ? fnd::Date::now().timeIntervalSince(*date) : 0;
}

// The relative text within a day; none after a day.
std::optional<std::string> relativeWithinDay(double elapsed) {
    // Divisions are cut to whole units: 90 seconds give 1 minute, 3599 give 59 minutes, and 86399
    // give 23 hours. A negative value, from a date in the future, has no positive minutes and is
    // below 5, so it reads as "刚刚".
    if (elapsed < 3600) {
        const long minutes = static_cast<long>(elapsed / 60);
        if (minutes > 0) return fnd::stringWithFormat("%ld分钟前", minutes);
        return elapsed < 5 ? "刚刚" : "1分钟内";
    }
    if (elapsed < 86400) return fnd::stringWithFormat("%ld小时前", static_cast<long>(elapsed / 3600));
    return std::nullopt;
}

}  // namespace

fnd::Date Common::getNowDate() { return getChangeDateWith(fnd::Date::now()); }

fnd::Date Common::getChangeDateWith(fnd::Date date) {
    // The offset is asked for at the given date, so daylight saving time follows that date and not
    // today. In a zone eight hours ahead this adds 28800 seconds; the result is good for showing
    // local time but no longer names the real instant.
    return date.adding(fnd::TimeZone::system().secondsFromGMT(date));
}

std::string Common::getDateStringFromDate(fnd::Date date) { return DateFormatter{kFullPattern}.stringFromDate(date); }

std::optional<fnd::Date> Common::getDateFromString(std::string_view text) {
    const bool full = text.find(' ') != std::string_view::npos;
    return DateFormatter{full ? kFullPattern : kDayPattern}.dateFromString(std::string(text));
}

std::string Common::getTimeIdentify() {
    // The UTC description of the shifted date shows local time, so "2024-03-05 09:07:02 +0000"
    // becomes "20240305090702".
    return removeAll(fnd::utcDescription(getNowDate()), {" +0000", ":", "-", " "});
}

std::string Common::getTimeTamp() {
    const std::string text = fnd::stringWithFormat("%f", getNowDate().secondsSince1970());
    // "%f" writes six decimals, and the text is cut at the point: "1700000000.250000" becomes
    // "1700000000".
    return text.substr(0, text.find('.'));
}

std::string Common::getTimeCombain(const fnd::Json& value) {
    return removeAll(stripNullWithString(value), {" +0000", ":", "-", " "});
}

std::string Common::getTimeCombainWithoutDate(const fnd::Json& value) {
    return removeAll(stripNullWithString(value), {" +0000", "-", ":", " "});
}

std::string Common::currentDateDifferWithDatestr(std::string_view datestr) {
    const auto date = DateFormatter{kFullPattern}.dateFromString(std::string(datestr));
    // Once a day has passed there is no relative text, and the caller's own text comes back
    // without being reformatted.
    return relativeWithinDay(secondsAgo(date)).value_or(std::string(datestr));
}

std::string Common::currentBbsDateDifferWithDatestr(std::string_view datestr) {
    const auto date = DateFormatter{kForumPattern}.dateFromString(std::string(datestr));
    if (auto text = relativeWithinDay(secondsAgo(date))) return *text;
    // Reached only when a day or more has passed. The short form drops the year, so dates before
    // 2016 return the original text with its year.
    if (date && fnd::dateComponents(*date).year >= 2016) return getDateStringWithDate(*date, "MM-dd HH:mm");
    return std::string(datestr);
}
