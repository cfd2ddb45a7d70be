/*
 * Checks that zones are looked up by name, that their offset depends on the instant asked about,
 * and that the device zone follows TZ even when it changes while the program runs. The Shanghai
 * expectations need the test process to run in that zone.
 */
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/date/TimeZone.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>

using fnd::Date;
using fnd::TimeZone;

TEST(TimeZoneTest, DeviceZoneComesFromTz) {
    const TimeZone device = TimeZone::system();
    EXPECT_EQ(device.identifier(), "Asia/Shanghai");
    // No daylight saving in Shanghai: +8 hours all year.
    for (const double at : {0.0, 1782864000.0 /* 2026-07-01 */, 1797127200.0 /* 2026-12-13 */}) {
        EXPECT_EQ(device.secondsFromGMT(Date(at)), 8 * 3600) << at;
    }
}

TEST(TimeZoneTest, DaylightSavingZoneChangesOffsetAtTheTransition) {
    const auto newYork = TimeZone::named("America/New_York");
    ASSERT_TRUE(newYork);
    // Clocks went forward on 2026-03-08 at 02:00 local, 07:00 UTC.
    const Date transition(1772953200);
    // One second decides between -5 and -4 hours, so local time jumps from 01:59:59 to 03:00:00
    // and the hour from 02:00 does not occur that day.
    EXPECT_EQ(newYork->secondsFromGMT(transition.adding(-1)), -5 * 3600);
    EXPECT_EQ(newYork->secondsFromGMT(transition), -4 * 3600);
    EXPECT_EQ(newYork->secondsFromGMT(Date(1782864000)), -4 * 3600);
    EXPECT_EQ(newYork->secondsFromGMT(Date(1797127200)), -5 * 3600);
    EXPECT_EQ(fnd::formatDate(transition.adding(-1), "HH:mm:ss", *newYork), "01:59:59");
    EXPECT_EQ(fnd::formatDate(transition, "HH:mm:ss", *newYork), "03:00:00");
}

TEST(TimeZoneTest, NamedZones) {
    EXPECT_EQ(TimeZone::named("UTC")->secondsFromGMT(Date(0)), 0);
    EXPECT_EQ(TimeZone::utc().secondsFromGMT(Date(1797127200)), 0);
    EXPECT_EQ(TimeZone::named("Asia/Tokyo")->secondsFromGMT(Date(0)), 9 * 3600);
    // Names are matched as given: a trailing blank is not trimmed, and an empty name does not fall
    // back to UTC or the device zone.
    for (const char* bad : {"", "Not/AZone", "Asia/Shanghai ", "\xff"}) EXPECT_FALSE(TimeZone::named(bad)) << bad;
}

TEST(TimeZoneTest, FollowsAChangeOfTz) {
    {
        const qvtest::ScopedTimeZone zone("America/New_York");
        EXPECT_EQ(TimeZone::system().identifier(), "America/New_York");
        EXPECT_EQ(fnd::formatDate(Date(1797127200), "yyyy-MM-dd HH:mm"), "2026-12-12 21:00");
    }
    // The inner scope has ended and put the old zone back, so a zone remembered from inside it
    // would show up here.
    EXPECT_EQ(TimeZone::system().identifier(), "Asia/Shanghai");
}
