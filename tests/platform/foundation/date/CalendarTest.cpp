/*
 * Checks calendar arithmetic: splitting an instant into fields, measuring the gap between two
 * instants, finding midnight and adding fields. Most cases are written as wall-clock text, which
 * local() turns into an instant and text() turns back, so they also lean on parseDate and
 * formatDate. Calls that name no zone use the device zone, expected here to be eight hours ahead
 * of UTC; the New York cases show where the date or the length of a day differs.
 */
#include "platform/foundation/date/Calendar.h"
#include "platform/foundation/date/DateFormat.h"
#include "tests/support/TestEnvironment.h"

using fnd::CalendarUnit;
using fnd::Date;
using fnd::DateComponents;
using fnd::TimeZone;

namespace {

constexpr Date kCalendarStart{1797127200};  // 2026-12-13 10:00:00 +0800, Sunday

// value() throws when the text does not parse, so a mistyped case fails its test instead of
// comparing a wrong date.
Date local(const char* text) { return fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss").value(); }

std::string text(Date date) { return fnd::formatDate(date, "yyyy-MM-dd HH:mm:ss"); }

constexpr CalendarUnit kAgeUnits =
    CalendarUnit::month | CalendarUnit::day | CalendarUnit::hour | CalendarUnit::minute | CalendarUnit::second;

}  // namespace

TEST(CalendarTest, ComponentsInTheDeviceZoneAndOthers) {
    // The seventh field is the weekday, 1 for Sunday to 7 for Saturday. 10:00 in the device zone
    // is 02:00 UTC and 21:00 of the day before in New York, hence the 7 there.
    EXPECT_EQ(fnd::dateComponents(kCalendarStart), (DateComponents{2026, 12, 13, 10, 0, 0, 1}));
    EXPECT_EQ(fnd::dateComponents(kCalendarStart.adding(0.75)).second, 0);
    EXPECT_EQ(fnd::dateComponents(kCalendarStart, TimeZone::utc()), (DateComponents{2026, 12, 13, 2, 0, 0, 1}));
    EXPECT_EQ(fnd::dateComponents(kCalendarStart, TimeZone::named("America/New_York").value()),
              (DateComponents{2026, 12, 12, 21, 0, 0, 7}));
    EXPECT_EQ(fnd::dateComponents(local("2026-12-01 00:00:00")), (DateComponents{2026, 12, 1, 0, 0, 0, 3}));
}

TEST(CalendarTest, DifferencesInCalendarUnits) {
    struct Case {
        const char* from;
        const char* to;
        CalendarUnit units;
        DateComponents expected;  // year, month, day, hour, minute, second
    };
    // Larger units take their share first and the rest falls to the smaller ones: 28 November
    // 08:00 to 13 December 10:00 is 15 days and 2 hours, but 15 * 24 + 2 = 362 when hours alone
    // are asked for. With days alone the 2 hours are dropped. A start later than the end gives
    // negative fields.
    const Case cases[] = {
        {"2026-12-13 09:58:30", "2026-12-13 10:00:00", kAgeUnits, {0, 0, 0, 0, 1, 30}},
        {"2026-11-28 08:00:00", "2026-12-13 10:00:00", kAgeUnits, {0, 0, 15, 2, 0, 0}},  // across November's end
        {"2026-10-13 10:00:00", "2026-12-13 10:00:00", kAgeUnits, {0, 2, 0, 0, 0, 0}},
        {"2026-11-30 23:00:00", "2026-12-01 01:00:00", kAgeUnits, {0, 0, 0, 2, 0, 0}},
        {"2025-10-13 10:00:00", "2026-12-13 10:00:00", CalendarUnit::month | CalendarUnit::day, {0, 14, 0}},
        {"2025-10-13 10:00:00", "2026-12-13 10:00:00", CalendarUnit::year | CalendarUnit::month, {1, 2, 0}},
        {"2026-11-28 08:00:00", "2026-12-13 10:00:00", CalendarUnit::day, {0, 0, 15}},
        {"2026-11-28 08:00:00", "2026-12-13 10:00:00", CalendarUnit::hour, {0, 0, 0, 362}},
        {"2026-12-13 10:00:00", "2026-10-13 09:00:00", kAgeUnits, {0, -2, 0, -1, 0, 0}},
        {"2026-12-13 10:00:00", "2026-12-13 10:00:00", kAgeUnits, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::calendarDifference(local(c.from), local(c.to), c.units), c.expected) << c.from << " -> " << c.to;
    }
    // Half a second is no whole second.
    EXPECT_EQ(fnd::calendarDifference(kCalendarStart.adding(-0.5), kCalendarStart, kAgeUnits), DateComponents{});
}

TEST(CalendarTest, StartOfDay) {
    EXPECT_EQ(text(fnd::startOfDay(kCalendarStart)), "2026-12-13 00:00:00");
    EXPECT_EQ(fnd::startOfDay(local("2026-12-13 00:00:00")), local("2026-12-13 00:00:00"));
    EXPECT_EQ(text(fnd::startOfDay(local("2026-11-30 23:59:59"))), "2026-11-30 00:00:00");
    const TimeZone newYork = TimeZone::named("America/New_York").value();
    EXPECT_EQ(fnd::formatDate(fnd::startOfDay(kCalendarStart, newYork), "yyyy-MM-dd HH:mm:ss", newYork), "2026-12-12 00:00:00");
}

TEST(CalendarTest, AddingComponents) {
    struct Case {
        const char* from;
        DateComponents delta;
        const char* expected;
    };
    // A day past the end of the target month is cut back to its last day: 31 January plus a month
    // is 28 February, not 3 March. One added second can carry all the way into the year.
    const Case cases[] = {
        {"2026-11-30 10:00:00", {0, 0, 1}, "2026-12-01 10:00:00"},
        {"2026-12-01 10:00:00", {0, 0, -1}, "2026-11-30 10:00:00"},
        {"2026-01-31 10:00:00", {0, 1}, "2026-02-28 10:00:00"},
        {"2024-02-29 10:00:00", {1}, "2025-02-28 10:00:00"},
        {"2026-12-31 23:59:59", {0, 0, 0, 0, 0, 1}, "2027-01-01 00:00:00"},
        {"2026-12-13 10:00:00", {0, 0, 1, 2, 3, 4, 5}, "2026-12-14 12:03:04"},  // weekday is ignored
    };
    for (const auto& c : cases) EXPECT_EQ(text(fnd::addingComponents(local(c.from), c.delta)), c.expected) << c.from;

    // A day in a zone with daylight saving is 23 hours long when the clocks go forward.
    const TimeZone newYork = TimeZone::named("America/New_York").value();
    const Date saturdayNoon = fnd::parseDate("2026-03-07 12:00", "yyyy-MM-dd HH:mm", newYork).value();
    // Adding a day keeps the wall clock at noon; adding 24 hours would land on 13:00.
    const Date sundayNoon = fnd::addingComponents(saturdayNoon, {0, 0, 1}, newYork);
    EXPECT_EQ(fnd::formatDate(sundayNoon, "yyyy-MM-dd HH:mm", newYork), "2026-03-08 12:00");
    EXPECT_DOUBLE_EQ(sundayNoon.timeIntervalSince(saturdayNoon), 23 * 3600);
}
