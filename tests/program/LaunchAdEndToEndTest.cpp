// The launch ad as a user meets it: on a fresh app folder the ad from the sample site shows with
// its counting skip button, its show ping reaches the site with the time filled in, and the
// team chooser follows in its first-run mode, then the favourite-sport screen and the tabs; on a
// folder past its first run the tabs follow the ad; two returns to the foreground within one
// splash leave no splash behind.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Runs the script and returns the texts of its dumps ("dump" and "peek"), in order.
std::vector<std::string> runDumps(const qvtest::SampleSiteProcess& site, const std::filesystem::path& home,
                                  const std::vector<std::string>& steps) {
    std::ostringstream script;
    std::vector<std::filesystem::path> dumps;
    for (const auto& step : steps) {
        if (step == "dump" || step == "peek") {
            dumps.push_back(qvtest::appHome() / ("dump-" + std::to_string(dumps.size()) + ".txt"));
            script << "dump " << dumps.back().string() << "\n";
            // A "peek" is a dump without its screenshot.
            if (step == "dump") script << "screenshot " << dumps.back().replace_extension(".png").string() << "\n";
            dumps.back().replace_extension(".txt");
        } else {
            script << step << "\n";
        }
    }
    const auto run = e2e::runScript(site, home, "script.txt", script.str());
    EXPECT_TRUE(run.status && *run.status == 0) << run.errors;
    std::vector<std::string> texts;
    for (const auto& dump : dumps) {
        texts.push_back(qvtest::readTextFile(dump));
        if (const char* keep = std::getenv("QV_TEST_RENDERS"); keep && *keep) {
            std::error_code ignored;
            auto picture = dump;
            picture.replace_extension(".png");
            std::filesystem::copy_file(picture, std::filesystem::path(keep) / ("e2e-" + picture.filename().string()),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    }
    return texts;
}

// The parts appear in `text` in this order.
bool holdsInOrder(const std::string& text, std::initializer_list<std::string_view> parts) {
    std::size_t at = 0;
    for (const auto part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) return false;
        at += part.size();
    }
    return true;
}

// One of the lines holds the parts in this order.
bool someLineHolds(const std::vector<std::string>& lines, std::initializer_list<std::string_view> parts) {
    return std::any_of(lines.begin(), lines.end(), [parts](const std::string& line) { return holdsInOrder(line, parts); });
}

// A line of the site's request log holds the parts in this order, now.
bool logHoldsNow(const qvtest::SampleSiteProcess& site, std::initializer_list<std::string_view> parts) {
    return someLineHolds(site.logLines(), parts);
}

// The same, waited for: the site logs a request when it handles it, which can be just after
// the program that sent it ended.
bool logHolds(const qvtest::SampleSiteProcess& site, std::initializer_list<std::string_view> parts) {
    return site.waitForLog([parts](const std::vector<std::string>& lines) { return someLineHolds(lines, parts); });
}

// The skip button counts down from 3.
bool showsSkipCountdown(const std::string& dump) {
    for (const char* title : {"\"跳过广告1\"", "\"跳过广告2\"", "\"跳过广告3\""}) {
        if (dump.find(title) != std::string::npos) return true;
    }
    return false;
}

// A ping's time stamp was filled in: ten digits of seconds since 1970 after "ts=".
bool holdShowPingWithTime(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        const auto at = line.find("bid=9001&ts=");
        if (line.find("/ping/show.htm") == std::string::npos || at == std::string::npos) continue;
        const auto digits = line.substr(at + 12, 10);
        if (digits.size() == 10 && digits[0] == '1' &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            return true;
        }
    }
    return false;
}

bool showsScheduleTab(const std::string& dump) {
    return dump.find("UITabBar") != std::string::npos && dump.find("\"完赛\"") != std::string::npos;
}

// The team chooser in its first-run mode, alone on the window: its title, its skip button and
// its finish button, no tabs.
constexpr std::string_view kChooserTitle = "选择您关注的球队";

bool showsFirstRunChooser(const std::string& dump) {
    for (const char* text : {"\"选择您关注的球队\"", "\"跳过\"", "\"完 成\""}) {
        if (dump.find(text) == std::string::npos) return false;
    }
    return dump.find("UITabBar") == std::string::npos;
}

// A user who follows nothing yet meets the team chooser: the tabs, whose schedule would store
// the empty followed-teams list as it loads, are not on show before the launch screen ends.
TEST(LaunchAdEndToEndTest, AFreshFolderShowsTheAdThenTheTeamChooser) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "fresh";
    // The skip button counts the ad's three seconds down, a second each.
    // The chooser lists the catalogue's groups once it has arrived.
    const auto dumps =
        runDumps(site, home, {e2e::waitFor({"跳过广告3"}), "peek", e2e::waitFor({kChooserTitle, "篮球"}), "peek"});
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(showsSkipCountdown(dumps[0])) << dumps[0];
    EXPECT_TRUE(showsFirstRunChooser(dumps[1])) << dumps[1];
    EXPECT_TRUE(logHolds(site, {"/json/label/attention.htm"})) << "the chooser loaded the team catalogue";

    EXPECT_TRUE(logHolds(site, {"/activities/config.php"})) << "the old address rewritten";
    EXPECT_TRUE(logHolds(site, {"/list/launch.htm", "isboot=1"}));
    EXPECT_TRUE(site.waitForLog(holdShowPingWithTime));
    EXPECT_TRUE(logHolds(site, {"/ping/down.htm"}));
    EXPECT_FALSE(logHoldsNow(site, {"$TS"}));
    EXPECT_EQ(site.stop(), 0);
}

TEST(LaunchAdEndToEndTest, ASeededFolderGoesFromTheAdToTheTabs) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("seeded");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // Whether the ad shows depends on its list and picture arriving while the launch screen
    // waits (the fresh-folder test covers the ad itself); either way the tabs follow, with the
    // schedule tab told by its channel bar.
    const auto dumps = runDumps(site, home, {e2e::waitFor({"完赛"}), "peek"});
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(showsScheduleTab(dumps[0])) << dumps[0];
    EXPECT_EQ(site.stop(), 0);
}

TEST(LaunchAdEndToEndTest, TheFirstRunScreensLeadToTheTabsAndTheNextStartGoesStraightThere) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "first-run";
    // Skipping the chooser (and confirming) leads to the favourite-sport screen; its finish
    // button to the tabs, whose bar's first title shows once they have replaced the first-run
    // screens.
    const auto dumps = runDumps(site, home,
                                {e2e::waitFor({kChooserTitle}), "dump", "tap \"跳过\"", e2e::waitFor({"确定"}), "tap \"确定\"",
                                 e2e::waitFor({"全部都看"}), "dump", "tap \"全部都看\"", "tap \"完 成\"",
                                 e2e::waitFor({"主页"}), "dump"});
    EXPECT_FALSE(logHoldsNow(site, {"/list/launch"})) << "no launch slot in this configuration";
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_TRUE(showsFirstRunChooser(dumps[0])) << dumps[0];
    EXPECT_NE(dumps[1].find("\"全部都看\""), std::string::npos) << dumps[1];
    EXPECT_EQ(dumps[1].find("UITabBar"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[2].find("UITabBar"), std::string::npos) << dumps[2];

    // The chooser stored the empty list of followed teams and the sport is chosen: the next
    // start goes to the tabs.
    const auto again = runDumps(site, home, {e2e::waitFor({"完赛"}), "peek"});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(showsScheduleTab(again[0])) << again[0];
    EXPECT_EQ(site.stop(), 0);
}

// The views laid directly on the window in a dump (the root screen, a splash on return).
std::size_t windowLayers(const std::string& dump) {
    std::size_t count = 0;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) count += line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ';
    return count;
}

TEST(LaunchAdEndToEndTest, TwoReturnsWithinOneSplashLeaveNoSplashBehind) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("seeded");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The site's configuration shows a splash after more than 600 s away: it lies on the window
    // from the return on, its logo at the bottom, and ends on its own two-second countdown with a
    // quarter-second fade. The first look comes as the splash shows; the second return comes
    // while the first splash is shown, which then fades out and leaves: the second look comes
    // once nothing on screen moves any more. The splash shows only pictures, so nothing marks its
    // end but its countdown: the last look comes after it, four seconds on (the span the test is
    // about: the second splash ends as the first would have).
    const std::string splashShown = "waitview " + e2e::quoted("UIImageView 116.5,600,150,44 image \"guide_logo\"") +
                                    " " + std::to_string(e2e::kScreenSeconds);
    const auto dumps = runDumps(site, home,
                                {e2e::scheduleReady(), "background 601", splashShown, "peek", "background 601",
                                 splashShown, "waitstill " + std::to_string(e2e::kScreenSeconds), "peek", "wait 4",
                                 "peek"});
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(windowLayers(dumps[0]), 2u) << "the tabs and the splash\n" << dumps[0];
    EXPECT_LE(windowLayers(dumps[1]), 2u) << "the first splash went before the second came\n" << dumps[1];
    EXPECT_EQ(windowLayers(dumps[2]), 1u) << "only the tabs are left\n" << dumps[2];
    EXPECT_TRUE(showsScheduleTab(dumps[2])) << dumps[2];
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
