/*
 * Pins the time keys, relative time texts, property list store and small helpers of Common. Time
 * comes from a manual clock that stands at 1797127200, 10:00 on 2026-12-13 in UTC+8, until a case
 * moves it. The store cases write real files below the test home and read them back, so each write
 * sets up the reads after it. Bad input is expected to give no value, an empty text or an
 * unchanged file.
 */
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using fnd::Json;

// Writes local time in the layout that the relative time function parses; fractions of a second
// are lost.
std::string fullText(fnd::Date date) { return fnd::formatDate(date, "yyyy-MM-dd HH:mm:ss"); }

TEST(CommonTime, KeysAndStampsInUtcPlusEight) {
    EXPECT_EQ(Common::getTimeIdentify(), "20261213100000");
    EXPECT_EQ(Common::getTimeTamp(), "1797156000");  // Unix time + 28 800
    // The date itself is shifted by the zone offset, so that printing it as UTC shows the local
    // wall clock. It is therefore no true instant and must not be compared with Date::now().
    EXPECT_EQ(Common::getNowDate().secondsSince1970(), 1797127200.0 + 28800);
    EXPECT_EQ(fnd::utcDescription(Common::getNowDate()), "2026-12-13 10:00:00 +0000");
    // 10:00:00 plus 61.5 seconds is 10:01:01.5; the key drops the half second.
    qvtest::advance(61.5);
    EXPECT_EQ(Common::getTimeIdentify(), "20261213100101");
}

TEST(CommonTime, KeysFollowTheZoneOffsetOfTheMomentUnderDaylightSaving) {
    // Holds only for this scope, so other cases keep UTC+8.
    const qvtest::ScopedTimeZone zone("Europe/Berlin");
    const struct {
        double unixSeconds;
        std::string identify;
        std::string stamp;
    } cases[] = {{1782907200, "20260701140000", "1782914400"},   // summer: +2 h
                 {1797127200, "20261213030000", "1797130800"}};  // winter: +1 h
    for (const auto& c : cases) {
        // The offset must be looked up for the clock's present moment. An offset kept from the
        // summer row would put the winter key at 04:00 instead of 03:00.
        fnd::manualClock()->setNow(c.unixSeconds);
        EXPECT_EQ(Common::getTimeIdentify(), c.identify);
        EXPECT_EQ(Common::getTimeTamp(), c.stamp);
    }
}

TEST(CommonTime, TimeCombainAndParsing) {
    const struct {
        Json value;
        std::string key;
    } cases[] = {{"2026-12-13 08:05:09", "20261213080509"}, {"2026-12-13 08:05:09 +0000", "20261213080509"},
                 {12, "12"}, {nullptr, ""}, {Json::array(), ""}};
    for (const auto& c : cases) {
        // Separators are dropped and so is a zone suffix, whose digits would otherwise lengthen
        // the key. A number becomes its text; null and a list give an empty key.
        EXPECT_EQ(Common::getTimeCombain(c.value), c.key) << c.value.dump();
        EXPECT_EQ(Common::getTimeCombainWithoutDate(c.value), c.key) << c.value.dump();
    }
    // A text without a time means local midnight. 08:00 in UTC+8 is midnight UTC, hence 1797120000
    // in the next check.
    EXPECT_EQ(Common::getDateFromString("2026-12-13"), fnd::parseDate("2026-12-13 00:00:00", "yyyy-MM-dd HH:mm:ss"));
    EXPECT_EQ(Common::getDateFromString("2026-12-13 08:00:00")->secondsSince1970(), 1797120000.0);
    EXPECT_FALSE(Common::getDateFromString("13/12/2026").has_value());
    // Hours and minutes without seconds fit neither accepted layout.
    EXPECT_FALSE(Common::getDateFromString("2026-12-13 08:00").has_value());
    EXPECT_EQ(Common::getDateStringFromDate(fnd::Date::now()), "2026-12-13 10:00:00");
    EXPECT_EQ(Common::getChangeDateWith(fnd::Date(0)).secondsSince1970(), 28800.0);
}

TEST(CommonTime, RelativeTimeTexts) {
    const fnd::Date now = fnd::Date::now();
    const struct {
        double secondsAgo;
        std::string text;
    } cases[] = {
        {0, "刚刚"},      {3, "刚刚"},        {4, "刚刚"},       {5, "1分钟内"},     {30, "1分钟内"},
        {59, "1分钟内"},  {60, "1分钟前"},    {3599, "59分钟前"}, {3600, "1小时前"}, {86340, "23小时前"},
        {-600, "刚刚"},
    };
    for (const auto& c : cases) {
        // Under 5 seconds, and for times in the future, the text is "just now"; from 5 to 59
        // seconds it is "within a minute". After that whole units are cut off, not rounded: 3599 /
        // 60 gives 59 minutes and 86340 / 3600 gives 23 hours.
        EXPECT_EQ(Common::currentDateDifferWithDatestr(fullText(now.adding(-c.secondsAgo))), c.text) << c.secondsAgo;
    }
    const std::string dayAgo = fullText(now.adding(-86400));
    // From exactly one day on, the text comes back as it was given.
    EXPECT_EQ(Common::currentDateDifferWithDatestr(dayAgo), dayAgo);
    EXPECT_EQ(Common::currentDateDifferWithDatestr("not a date"), "刚刚");
}

// Forum times carry no seconds. Whether an older date shows its year does not depend on the
// current one: with the clock in 2026, 2016-01-01 loses its year while 2015-06-01 keeps it.
TEST(CommonTime, ForumRelativeTimeTexts) {
    EXPECT_EQ(Common::currentBbsDateDifferWithDatestr("2026-12-13 09:30"), "30分钟前");
    EXPECT_EQ(Common::currentBbsDateDifferWithDatestr("2026-12-11 09:30"), "12-11 09:30");
    EXPECT_EQ(Common::currentBbsDateDifferWithDatestr("2015-06-01 09:30"), "2015-06-01 09:30");
    EXPECT_EQ(Common::currentBbsDateDifferWithDatestr("2016-01-01 00:00"), "01-01 00:00");
    EXPECT_EQ(Common::currentBbsDateDifferWithDatestr("junk"), "刚刚");
}

TEST(CommonStore, MissingDamagedAndWrongRootedFilesReadAsNone) {
    EXPECT_FALSE(Common::plistReadDicFormFile("never-written").has_value());
    EXPECT_FALSE(Common::plistFileExitAtPath("never-written"));
    Common::plistWriteArrToFile(Json::array({1, "a"}), "list");
    // The file exists and is well formed, but its root is a list, so reading it as a dictionary
    // gives no value.
    EXPECT_FALSE(Common::plistReadDicFormFile("list").has_value());
    EXPECT_EQ(Common::plistReadArrFormFile("list"), Json::array({1, "a"}));
    // Cut off inside a key, so the parser fails; the reader must answer none and not a partly
    // filled dictionary.
    std::ofstream(qvtest::appHome() / "Documents" / "damaged") << "<?xml version=\"1.0\"?><plist><dict><key>";
    EXPECT_FALSE(Common::plistReadDicFormFile("damaged").has_value());
    EXPECT_FALSE(Common::plistReadArrFormFile("damaged").has_value());
}

TEST(CommonStore, WritesReplaceWholeFilesAndBadValuesKeepTheOldOne) {
    const Json settings = {{"com.quorvex.client.topline", "2"}, {"n", 3}};
    Common::plistWriteDicToFile(settings, "com.quorvex.client.setting");
    EXPECT_EQ(Common::plistReadDicFormFile("com.quorvex.client.setting"), settings);
    // Null, a value of the other kind and a value that is no property list change nothing.
    Common::plistWriteDicToFile(nullptr, "com.quorvex.client.setting");
    Common::plistWriteDicToFile(Json::array({1}), "com.quorvex.client.setting");
    Common::plistWriteDicToFile({{"bad", nullptr}}, "com.quorvex.client.setting");
    EXPECT_EQ(Common::plistReadDicFormFile("com.quorvex.client.setting"), settings);
    // A write that fails on the disk keeps the old file.
    fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep step, const auto&) {
        // Returning true makes that step fail. At the rename the old file has not been replaced
        // yet, so it must still be whole.
        return step == fnd::AtomicWriteStep::rename;
    });
    Common::plistWriteDicToFile({{"other", 1}}, "com.quorvex.client.setting");
    // The hook is shared by all atomic writes, so it has to go before the next write can succeed.
    fnd::AtomicFile::setFaultHookForTesting(nullptr);
    EXPECT_EQ(Common::plistReadDicFormFile("com.quorvex.client.setting"), settings);
    Common::plistWriteDicToFile({{"other", 1}}, "com.quorvex.client.setting");
    EXPECT_EQ(Common::plistReadDicFormFile("com.quorvex.client.setting"), Json({{"other", 1}}));
    Common::plistDeletaFileDataWithFileName("com.quorvex.client.setting");
    EXPECT_FALSE(Common::plistFileExitAtPath("com.quorvex.client.setting"));
    // Deleting a file that is already gone must pass quietly.
    Common::plistDeletaFileDataWithFileName("com.quorvex.client.setting");
}

TEST(CommonHelpers, BoundsSafeListAccess) {
    const Json one = Json::array({"x"});
    EXPECT_EQ(Common::getObjInArray(one, 0), Json("x"));
    EXPECT_FALSE(Common::getObjInArray(one, 1).has_value());
    EXPECT_FALSE(Common::getObjInArray(one, -1).has_value());
    EXPECT_FALSE(Common::getObjInArray(Json::array(), 0).has_value());
    EXPECT_FALSE(Common::getObjInArray(nullptr, 0).has_value());
    // An object is not a list, even when it has a key that looks like the index.
    EXPECT_FALSE(Common::getObjInArray(Json::object({{"0", 1}}), 0).has_value());
}

// Counts UTF-16 units, two for each unit above U+00FF: ÿ is U+00FF and counts 1, Ā is U+0100 and
// counts 2. The emoji is a surrogate pair, so 2 × 2 = 4.
TEST(CommonHelpers, DisplayLengthCountsWideUnitsTwice) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"ab中", 4}, {"一", 2}, {"最", 2}, {"é", 1}, {"ÿ", 1}, {"Ā", 2}, {"😀", 4}, {"", 0}, {"a1 ", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(Common::lengthCharNumber(c.text), c.length) << c.text;
}

// Blanks around the number and one sign are accepted, but at least one digit is needed, so a lone
// sign or blank fails.
TEST(CommonHelpers, PureIntegers) {
    const struct {
        std::string text;
        bool pure;
    } cases[] = {{"123", true}, {" 12", true}, {"+3", true}, {"-7", true}, {"12 ", true}, {"12a", false},
                 {"", false},   {"+", false},  {"1.5", false}, {"a12", false}, {" ", false}};
    for (const auto& c : cases) EXPECT_EQ(Common::isPureInt(c.text), c.pure) << '"' << c.text << '"';
}

TEST(CommonHelpers, SmallTextAndArchiveHelpers) {
    EXPECT_TRUE(Common::error404TypeWithData("<html><title>404 Not Found</title></html>"));
    EXPECT_TRUE(Common::error404TypeWithData(Json::array({"404 Not Found"})));
    // The check looks for the words of the error page, so a bare status number of 404 does not
    // count.
    EXPECT_FALSE(Common::error404TypeWithData(Json::object({{"status", 404}})));
    // Returns a text and not a yes or no: the value as text, or an empty text for null.
    EXPECT_EQ(Common::isEmptyStr(12), "12");
    EXPECT_EQ(Common::isEmptyStr(nullptr), "");
    const std::string uuid = Common::uuid();
    // 32 hex digits and 4 hyphens; the next check requires the letters in upper case.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(uuid, Common::uuid());
    const Json value = {{"list", Json::array({1, "二"})}};
    const auto archive = Common::archiverWitnObj(value, "key");
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(Common::unArchiverWithData(*archive, "key"), value);
    // The key belongs to the archive, so another key finds nothing.
    EXPECT_FALSE(Common::unArchiverWithData(*archive, "other").has_value());
    EXPECT_FALSE(Common::unArchiverWithData({1, 2, 3}, "key").has_value());
    EXPECT_FALSE(Common::archiverWitnObj(nullptr, "key").has_value());
}

TEST(CommonHelpers, BundleImagesNeverLookOutsideTheirFolder) {
    const auto folder = qvtest::appHome() / "bundle";
    fnd::FileSystem::createDirectory(folder / "sources" / "imgCache");
    std::ofstream(folder / "sources" / "imgCache" / "logo.png") << "png";
    // This file really exists where ../../secret.txt leads, so the false answer below comes from
    // the name and not from a missing file.
    std::ofstream(folder / "secret.txt") << "x";
    const ScopedEnvironment resources("QUORVEX_RESOURCES", folder.string());
    const struct {
        std::string name;
        bool exists;
    } cases[] = {{"logo.png", true}, {"missing.png", false}, {"../../secret.txt", false},
                 {"..", false},      {"a/../logo.png", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Common::isFileExist(c.name), c.exists) << c.name;
}

}  // namespace
