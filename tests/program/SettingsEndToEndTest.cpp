// The settings screen as a user meets it: the schedule tab's menu button opens the drawer, its
// "设置" button the settings; a changed choice is written when its section folds, and a second
// run in the same app folder shows the choice kept.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

TEST(SettingsEndToEndTest, AChoiceChangedInTheSettingsIsKeptForTheNextRun) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto environment = e2e::programEnvironment(site, home);
    const auto runScript = [&](const std::string& name, const std::string& text) {
        const auto script = qvtest::appHome() / name;
        std::ofstream(script) << text;
        return qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    };
    // To the settings: the menu button at the schedule's bar (past the first-run guide on the
    // app folder's first run) opens the drawer, and its "设置" the settings. Touches wait for the
    // drawer and the settings screen to stand still.
    const auto toSettings = [](bool firstRun, std::string_view header) {
        return e2e::waitFor({"完赛"}) + (firstRun ? e2e::openDrawerFromSchedule() : e2e::openDrawer()) +
               e2e::waitFor({"设置"}) + "tap \"设置\"\n" + e2e::waitFor({header});
    };

    const auto changed = qvtest::appHome() / "changed.txt";
    // The header opens its choices, "6条" is chosen, and a second tap on the header folds and writes.
    const auto first = runScript("first.txt", toSettings(true, "直播头条显示4条") + "tap \"直播头条显示4条\"\n" + e2e::waitFor({"6条"}) +
                                                  "tap \"6条\"\ntap \"直播头条显示4条\"\n" +
                                                  e2e::waitFor({"直播头条显示6条"}) + "dump " + changed.string() +
                                                  "\nquit\n");
    ASSERT_TRUE(first.status);
    ASSERT_EQ(*first.status, 0) << first.errors;
    EXPECT_NE(qvtest::readTextFile(changed).find("\"直播头条显示6条\""), std::string::npos) << qvtest::readTextFile(changed);
    const auto settings = fnd::PropertyList::readDictionary(home / "Documents" / "com.quorvex.client.setting");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["com.quorvex.client.topline"], "3");

    const auto kept = qvtest::appHome() / "kept.txt";
    const auto second = runScript("second.txt", toSettings(false, "直播头条显示6条") + "dump " + kept.string() + "\n");
    ASSERT_TRUE(second.status);
    ASSERT_EQ(*second.status, 0) << second.errors;
    const std::string shown = qvtest::readTextFile(kept);
    EXPECT_NE(shown.find("\"直播头条显示6条\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"直播头条显示4条\""), std::string::npos) << shown;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
