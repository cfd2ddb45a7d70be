/*
 * Pins the free functions that extend dates, texts, lists, folders and plain objects. The date
 * cases read the manual clock, which stands at 10:00 on 2026-12-13 local time unless setNow moves
 * it, and compare in local time. The list cases fix what happens with duplicates, empty lists and
 * null, which differs from one function to the next.
 */
#include "core/DateExtensions.h"
#include "core/FolderPaths.h"
#include "core/ListExtensions.h"
#include "core/ObjectExtensions.h"
#include "core/StringExtensions.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/FileSystem.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// The parse result is used unchecked, so the text must match the full layout with seconds.
fnd::Date local(const std::string& text) { return *fnd::parseDate(text, "yyyy-MM-dd HH:mm:ss"); }

void setNow(const std::string& text) { fnd::manualClock()->setNow(local(text).secondsSince1970()); }

// The calendar date decides, not 24 hours: at 10:00 a moment at 23:59:59 the day before is only
// ten hours old and still counts as yesterday.
TEST(DateExtensions, TodayAndYesterdayCompareCalendarDays) {
    const struct {
        const char* now;
        const char* date;
        bool today;
        bool yesterday;
    } cases[] = {
        {"2026-12-13 10:00:00", "2026-12-13 00:00:00", true, false},
        {"2026-12-13 10:00:00", "2026-12-12 23:59:59", false, true},
        {"2026-12-13 10:00:00", "2026-12-11 12:00:00", false, false},
        {"2026-12-13 10:00:00", "2026-11-13 10:00:00", false, false},  // same day number, other month
        {"2026-12-01 09:00:00", "2026-11-30 23:00:00", false, true},   // the 1st knows the month before
        {"2027-01-01 00:30:00", "2026-12-31 22:00:00", false, true},   // and the year before
        {"2027-01-01 00:30:00", "2026-01-01 00:30:00", false, false},
    };
    for (const auto& c : cases) {
        setNow(c.now);
        EXPECT_EQ(isToday(local(c.date)), c.today) << c.now << " / " << c.date;
        EXPECT_EQ(isYesToday(local(c.date)), c.yesterday) << c.now << " / " << c.date;
    }
}

// Less than a second ago and any future time share the fixed text for 5 seconds. Later ages are
// cut to whole units, 90 seconds being 1 minute, and two days back gives month, day and time.
TEST(DateExtensions, AgeTexts) {
    const fnd::Date now = fnd::Date::now();
    const struct {
        double secondsAgo;
        std::string text;
    } cases[] = {
        {0.5, "5秒前"},   {-30, "5秒前"},  {1, "1秒前"},      {59, "59秒前"},        {90, "1分钟前"},
        {3599, "59分钟前"}, {3600, "1小时前"}, {86399, "23小时前"}, {2 * 86400, "12-11 10:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conversionCurrentDateForAge(now.adding(-c.secondsAgo)), c.text) << c.secondsAgo;
    }
}

TEST(DateExtensions, TextsAndStamps) {
    const fnd::Date now = fnd::Date::now();
    EXPECT_EQ(stringFromDate(now), "2026-12-13 10:00:00");
    EXPECT_EQ(jsonStringFromDate(now), "2026-12-13");
    EXPECT_EQ(dateFromString("2026-12-13 10:00:00"), now);
    EXPECT_FALSE(dateFromString("2026-12-13").has_value());
    // Plain Unix seconds without the zone shift that the time stamps of Common add.
    EXPECT_EQ(dateString(), "1797127200");
    // Rounds to the nearest second: 1797127200.6 becomes 1797127201.
    EXPECT_EQ(timestamp(now.adding(0.6)), "1797127201");
    EXPECT_DOUBLE_EQ(timestamp(), 1797127200.0);
    // The result lies one day after the given date, as the positive difference shows.
    EXPECT_EQ(oldTimeFromDate(now).timeIntervalSince(now), 86400);
    EXPECT_EQ(ymdDate(now), local("2026-12-13 00:00:00"));
    // Only whole days count, so 2.5 days give 2.
    EXPECT_EQ(daysAgeFromCurrentDate(now.adding(-2.5 * 86400)), 2);
    EXPECT_TRUE(isThisYear(local("2026-01-01 00:00:00")));
    EXPECT_FALSE(isThisYear(local("2025-12-31 23:59:59")));
    const auto parts = components(now);
    EXPECT_EQ((std::array{parts.year, parts.month, parts.day, parts.hour}), (std::array{2026, 12, 13, 10}));
    EXPECT_EQ(dateFormat("HH:mm").stringFromDate(now), "10:00");
}

TEST(StringExtensions, DatesFromTexts) {
    EXPECT_EQ(date("1797127201").secondsSince1970(), 1797127201.0);
    // A text that is no number gives the epoch, so callers cannot tell it from a real 0.
    EXPECT_EQ(date("abc").secondsSince1970(), 0.0);
    // An empty stamp stays empty instead of being formatted as a date in 1970.
    EXPECT_EQ(getDateStringWithDateStr("", "yyyy"), "");
    EXPECT_EQ(getDateStringWithDateStr("1797127200", "MM-dd HH:mm"), "12-13 10:00");
    EXPECT_EQ(getDateStringWithDate(fnd::Date::now(), "yyyy年M月d日"), "2026年12月13日");
}

TEST(StringExtensions, SmallTextOperations) {
    // Line breaks inside the text go as well as the blanks around it, which joins the two words.
    EXPECT_EQ(cutTrimstrbByOldStr("  first\r\nsecond \n"), "firstsecond");
    EXPECT_EQ(cutTrimstrbByOldStr(""), "");
    // Each Chinese character counts two bytes here: 2 + 2 × 2 = 6, where UTF-8 would need 8.
    EXPECT_EQ(stringEncodingLength("ab中文"), 6u);
    EXPECT_EQ(stringEncodingLength(""), 0u);
    // The slash and the question mark stay as they are, while & = # + : @ and the blank are
    // escaped; 中 is escaped as its three UTF-8 bytes.
    EXPECT_EQ(stringByURLEncode("a b&c=d/e?f#g+h:i@中"), "a%20b%26c%3Dd/e?f%23g%2Bh%3Ai%40%E4%B8%AD");
}

TEST(StringExtensions, RandomTextsUseDigitsUpToEightAndLowerCaseLetters) {
    EXPECT_EQ(randomizationAtLength(0), "");
    // Long enough that a missing digit or letter group cannot reasonably be put down to chance.
    const std::string text = randomizationAtLength(4000);
    ASSERT_EQ(text.size(), 4000u);
    for (const char c : text) EXPECT_TRUE((c >= '0' && c <= '8') || (c >= 'a' && c <= 'z')) << c;
    EXPECT_NE(text.find_first_of("012345678"), std::string::npos);
    EXPECT_NE(text.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
}

TEST(FolderPaths, SubFoldersAreCreatedOnce) {
    EXPECT_EQ(documentFolder(), (qvtest::appHome() / "Documents").string());
    EXPECT_EQ(cachesFolder(), (qvtest::appHome() / "Library" / "Caches").string());
    const std::string sub = createSubFolder(cachesFolder(), "a/b");
    EXPECT_EQ(sub, cachesFolder() + "/a/b");
    EXPECT_TRUE(fnd::FileSystem::isDirectory(sub));
    // A folder that already exists is no failure; the same path comes back.
    EXPECT_EQ(createSubFolder(cachesFolder(), "a/b"), sub);
}

TEST(ListExtensions, JoinCompareIntersectAndMinus) {
    EXPECT_EQ(string(Json::array({1, 2, 3})), "1,2,3");
    EXPECT_EQ(string(Json::array({"a", 1.5})), "a,1.5");
    EXPECT_EQ(string(Json::array()), "");
    // Repeats are ignored as well as order: 1, 2, 2 equals 2, 1.
    EXPECT_TRUE(compareIgnoreObjectOrderWithArray(Json::array({1, 2, 2}), Json::array({2, 1})));
    EXPECT_FALSE(compareIgnoreObjectOrderWithArray(Json::array({1, 2}), Json::array({1, 3})));
    // Filters the first list, so its order and its repeats survive.
    EXPECT_EQ(arrayForIntersectionWithOtherArray(Json::array({"a", "b", "a"}), Json::array({"a"})),
              Json::array({"a", "a"}));
    EXPECT_TRUE(arrayForIntersectionWithOtherArray(Json::array({"a"}), nullptr).is_null());
    // An empty first list gives null and not an empty list, so callers must check before they
    // iterate.
    EXPECT_TRUE(arrayForIntersectionWithOtherArray(Json::array(), Json::array({"a"})).is_null());
    EXPECT_EQ(arrayForMinusWithOtherArray(Json::array({"a", "b", "a"}), Json::array({"a"})), Json::array({"b"}));
    // With nothing to subtract the first list comes back unchanged, unlike the intersection, which
    // gives null.
    EXPECT_EQ(arrayForMinusWithOtherArray(Json::array({"a"}), nullptr), Json::array({"a"}));
    EXPECT_TRUE(arrayForMinusWithOtherArray(nullptr, Json::array({"a"})).is_null());
}

TEST(ObjectExtensions, AddressText) {
    const int value = 0;
    EXPECT_EQ(address(&value).rfind("0x", 0), 0u);
    // Nothing is checked after this call; the case passes if it returns.
    callSelectorWithSelString(&value, "reload", nullptr);
}

}  // namespace
