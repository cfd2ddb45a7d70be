/*
 * Converts instants to calendar fields and moves them by calendar steps, building a new ICU
 * Gregorian calendar for each call, so calls share no mutable state. Seconds become ICU
 * milliseconds on the way in and go back to seconds in timeOf. When ICU fails, the functions that
 * return a Date give back their input date, and calendarDifference gives all zeros.
 */
#include "platform/foundation/date/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace fnd {

namespace {

struct UnitField {
    CalendarUnit unit;
    UCalendarDateFields field;
    int DateComponents::*member;
};

// The order, largest unit first, is a rule: calendarDifference and addingComponents walk this
// table, and both results depend on it.
constexpr UnitField kUnits[] = {
    {CalendarUnit::year, UCAL_YEAR, &DateComponents::year},
    {CalendarUnit::month, UCAL_MONTH, &DateComponents::month},
    {CalendarUnit::day, UCAL_DATE, &DateComponents::day},
    {CalendarUnit::hour, UCAL_HOUR_OF_DAY, &DateComponents::hour},
    {CalendarUnit::minute, UCAL_MINUTE, &DateComponents::minute},
    {CalendarUnit::second, UCAL_SECOND, &DateComponents::second},
};

// A Gregorian calendar in `zone`, set to `date`; nullptr when ICU cannot build one.
std::unique_ptr<icu::GregorianCalendar> makeCalendar(Date date, const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string& id = zone.identifier();
    // The calendar constructor adopts this raw pointer, so it must not be deleted here.
    icu::TimeZone* icuZone = icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.data(), static_cast<int32_t>(id.size()))));
    auto calendar = std::make_unique<icu::GregorianCalendar>(icuZone, icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setTime(date.secondsSince1970() * 1000.0, status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

int field(const icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(which, status);
    return U_SUCCESS(status) ? value : 0;
}

Date timeOf(const icu::Calendar& calendar, Date fallback) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar.getTime(status);
    return U_SUCCESS(status) ? Date(millis / 1000.0) : fallback;
}

}  // namespace

DateComponents dateComponents(Date date, const TimeZone& zone) {
    const auto calendar = makeCalendar(date, zone);
    if (!calendar) return {};
    DateComponents out;
    // The extended year runs on through zero and below without an era: 1 BC is 0, whereas
    // UCAL_YEAR would give 1.
    out.year = field(*calendar, UCAL_EXTENDED_YEAR);
    // ICU counts months from 0, so January arrives as 0 and leaves as 1.
    out.month = field(*calendar, UCAL_MONTH) + 1;
    out.day = field(*calendar, UCAL_DATE);
    out.hour = field(*calendar, UCAL_HOUR_OF_DAY);
    out.minute = field(*calendar, UCAL_MINUTE);
    out.second = field(*calendar, UCAL_SECOND);
    out.weekday = field(*calendar, UCAL_DAY_OF_WEEK);
    return out;
}

DateComponents calendarDifference(Date from, Date to, CalendarUnit units, const TimeZone& zone) {
    const auto calendar = makeCalendar(from, zone);
    DateComponents out;
    if (!calendar) return out;
    const UDate target = to.secondsSince1970() * 1000.0;
    // From January 15 to March 20 at the same hour, month and day give 2 and 5: the month step
    // leaves the calendar at March 15, and the day step counts from there.
    for (const auto& unit : kUnits) {
        if (!hasUnit(units, unit.unit)) continue;
        UErrorCode status = U_ZERO_ERROR;
        // Moves the calendar forward by the whole steps counted, so the next unit counts the rest.
        const int32_t steps = calendar->fieldDifference(target, unit.field, status);
        // Counts already taken are dropped, so a caller doesn't get a partial difference.
        if (U_FAILURE(status)) return DateComponents{};
        out.*unit.member = steps;
    }
    return out;
}

Date startOfDay(Date date, const TimeZone& zone) {
    const auto calendar = makeCalendar(date, zone);
    if (!calendar) return date;
    // Milliseconds are cleared too; otherwise the result would keep the fraction of `date`.
    for (const auto which : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) calendar->set(which, 0);
    return timeOf(*calendar, date);
}

Date addingComponents(Date date, const DateComponents& delta, const TimeZone& zone) {
    const auto calendar = makeCalendar(date, zone);
    if (!calendar) return date;
    for (const auto& unit : kUnits) {
        const int amount = delta.*unit.member;
        if (amount == 0) continue;
        UErrorCode status = U_ZERO_ERROR;
        // January 30 plus one month and one day goes to February 28, then March 1 in a common
        // year; adding the day first would end on February 28.
        calendar->add(unit.field, amount, status);
        if (U_FAILURE(status)) return date;
    }
    return timeOf(*calendar, date);
}

}  // namespace fnd
