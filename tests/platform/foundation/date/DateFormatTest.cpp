/*
 * Checks turning instants into patterned text and back, in the device zone, in named zones and in
 * two locales. Many expected values hang on one instant, 2026-12-13 10:00 at +0800, which is also
 * where the manual clock starts. Parsing is held to be strict: text that is cut short, runs on or
 * holds a value out of range yields an empty optional, not a guessed date. The last test formats
 * and parses on four threads at once to show that callers do not disturb each other.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/date/DateFormat.h"
#include "tests/support/TestEnvironment.h"

#include <thread>
#include <vector>

using fnd::Date;
using fnd::TimeZone;

namespace {

// 2026-12-13 10:00:00 in Shanghai (+0800), a Sunday: where the manual clock starts.
constexpr Date kFormatStart{fnd::ManualClock::kDefaultStart};

TimeZone zone(const char* id) { return TimeZone::named(id).value(); }

}  // namespace

// The base class supplies advance(), which takes seconds and moves the clock that Date::now()
// reads.
class DateFormatTest : public ManualClockTest {};

TEST_F(DateFormatTest, NowIsTheClockReading) {
    EXPECT_EQ(Date::now(), kFormatStart);
    advance(90);
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSince(kFormatStart), 90);
}

TEST_F(DateFormatTest, FormatsPatternsInTheDeviceZone) {
    struct Case {
        const char* pattern;
        const char* locale;
        const char* expected;
    };
    // Pattern letters are fields, so plain words need quotes, as 'at' does; characters such as 年
    // or - stand for themselves. The locale changes words such as the weekday name, while "MM-dd
    // HH:mm" comes out alike in both.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "2026-12-13 10:00:00"},
        {"yyyy-MM-dd", "en_US_POSIX", "2026-12-13"},
        {"yyyy-MM-dd HH:mm", "en_US_POSIX", "2026-12-13 10:00"},
        {"MM-dd HH:mm", "en_US_POSIX", "12-13 10:00"},
        {"yyyyMMddHHmmss", "en_US_POSIX", "20261213100000"},
        {"yyyy/MM/dd", "en_US_POSIX", "2026/12/13"},
        {"HH:mm", "en_US_POSIX", "10:00"},
        {"yyyy-", "en_US_POSIX", "2026-"},
        {"EEEE", "en_US_POSIX", "Sunday"},
        {"EEEE", "zh_CN", "星期日"},
        {"M月d日", "zh_CN", "12月13日"},
        {"MM-dd HH:mm", "zh_CN", "12-13 10:00"},
        {"yyyy年MM月dd日 HH:mm", "en_US_POSIX", "2026年12月13日 10:00"},
        {"'at' h a", "en_US_POSIX", "at 10 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::formatDate(kFormatStart, c.pattern, TimeZone::system(), c.locale), c.expected) << c.pattern;
    }
    EXPECT_EQ(fnd::formatDate(kFormatStart, "yyyy-MM-dd HH:mm:ss"), "2026-12-13 10:00:00");
}

TEST_F(DateFormatTest, FormatsInAGivenZone) {
    EXPECT_EQ(fnd::formatDate(kFormatStart, "yyyy-MM-dd HH:mm", TimeZone::utc()), "2026-12-13 02:00");
    EXPECT_EQ(fnd::formatDate(kFormatStart, "yyyy-MM-dd HH:mm", zone("America/New_York")), "2026-12-12 21:00");
    EXPECT_EQ(fnd::formatDate(Date(0), "yyyy-MM-dd HH:mm:ss"), "1970-01-01 08:00:00");
}

TEST_F(DateFormatTest, ParsesPatternsInTheDeviceZone) {
    struct Case {
        const char* text;
        const char* pattern;
        double expected;
    };
    // A pattern without a time means midnight, 10 hours before the start instant. "2026-1-5 9:5"
    // shows that single-letter fields take one digit: 09:05 at +0800 is 01:05 UTC, 1767575100.
    const Case cases[] = {
        {"2026-12-13 10:00:00", "yyyy-MM-dd HH:mm:ss", kFormatStart.secondsSince1970()},
        {"2026-12-13", "yyyy-MM-dd", kFormatStart.secondsSince1970() - 10 * 3600},
        {"2026-12-13 10:00", "yyyy-MM-dd HH:mm", kFormatStart.secondsSince1970()},
        {"20261213100000", "yyyyMMddHHmmss", kFormatStart.secondsSince1970()},
        {"2026-1-5 9:5", "yyyy-M-d H:m", 1767575100},
        {"2026-11-28 08:00:00", "yyyy-MM-dd HH:mm:ss", 1795824000},
        {"1970-01-01 08:00:00", "yyyy-MM-dd HH:mm:ss", 0},
    };
    for (const auto& c : cases) {
        const auto parsed = fnd::parseDate(c.text, c.pattern);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_DOUBLE_EQ(parsed->secondsSince1970(), c.expected) << c.text;
    }
    const auto newYork = fnd::parseDate("2026-12-13 10:00", "yyyy-MM-dd HH:mm", zone("America/New_York"));
    ASSERT_TRUE(newYork);
    // 10:00 in New York is 15:00 UTC, 13 hours after the start instant: 1797127200 + 46800.
    EXPECT_DOUBLE_EQ(newYork->secondsSince1970(), 1797174000);
}

TEST_F(DateFormatTest, UnparsableTextGivesNone) {
    struct Case {
        const char* text;
        const char* pattern;
    };
    // Values out of range are refused instead of rolled over: 2026-02-30 does not become 2 March,
    // nor month 13 the next January. The last text is not valid UTF-8.
    const Case cases[] = {
        {"", "yyyy-MM-dd"},
        {"abc", "yyyy-MM-dd"},
        {"2026-12-13", "yyyy-MM-dd HH:mm:ss"},            // too short for the pattern
        {"2026-12-13 10:00:00", "yyyy-MM-dd"},            // trailing text
        {"2026-12-13 10:00:00 ", "yyyy-MM-dd HH:mm:ss"},  // trailing blank
        {"2026-02-30", "yyyy-MM-dd"},
        {"2026-13-01", "yyyy-MM-dd"},
        {"2026-12-13 25:00:00", "yyyy-MM-dd HH:mm:ss"},
        {"2026/12/13", "yyyy-MM-dd"},
        {"\xff\xfe-12-13", "yyyy-MM-dd"},
    };
    for (const auto& c : cases) EXPECT_FALSE(fnd::parseDate(c.text, c.pattern)) << c.text << " / " << c.pattern;
}

TEST_F(DateFormatTest, RoundTripsAcrossMonthAndYearBoundaries) {
    const char* texts[] = {"2026-11-30 23:59:59", "2026-12-01 00:00:00", "2024-02-29 12:00:00",
                           "2026-12-31 23:59:59", "2027-01-01 00:00:00"};
    for (const char* text : texts) {
        const auto parsed = fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss");
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(fnd::formatDate(*parsed, "yyyy-MM-dd HH:mm:ss"), text);
    }
    const auto endOfNovember = fnd::parseDate("2026-11-30 23:59:59", "yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(fnd::formatDate(endOfNovember->adding(1), "yyyy-MM-dd HH:mm:ss"), "2026-12-01 00:00:00");
}

TEST_F(DateFormatTest, UtcDescription) {
    EXPECT_EQ(fnd::utcDescription(kFormatStart), "2026-12-13 02:00:00 +0000");
    EXPECT_EQ(fnd::utcDescription(Date(0)), "1970-01-01 00:00:00 +0000");
    // Rounding would give 00:01:00; the fraction is cut off instead.
    EXPECT_EQ(fnd::utcDescription(Date(59.9)), "1970-01-01 00:00:59 +0000");
}

TEST_F(DateFormatTest, SharedFormattersGiveRightAnswersOnManyThreads) {
    const char* patterns[] = {"yyyy-MM-dd", "HH:mm", "yyyyMMddHHmmss", "EEEE"};
    const char* expected[] = {"2026-12-13", "10:00", "20261213100000", "Sunday"};
    std::vector<std::thread> threads;
    // One counter per thread, sized before the threads start: a thread writes only its own
    // element, so no lock is needed, and the totals are read after join().
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it; by reference a thread could
        // see a later number.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                const int k = (t + i) % 4;
                if (fnd::formatDate(kFormatStart, patterns[k]) != expected[k]) ++wrong[t];
                // 36000 seconds back from 10:00 is midnight. An empty optional differs from any
                // Date, so a failed parse counts as wrong too.
                if (fnd::parseDate(expected[0], patterns[0]) != Date(kFormatStart.secondsSince1970() - 36000)) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
