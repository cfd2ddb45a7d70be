// The barrage strip as a user meets it: on a running match's page a signed-in user picks the
// home side's room, and the comments of that room and the tips roll across the strip.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The page has loaded (its loading cover, which takes every touch, has gone) once its text live
// shows the presenter; the room buttons show before.
const std::string kPageLoaded = e2e::waitFor({"江东流星球迷房", "主播小林"});

// A comment written through the band's write button comes back in the room's barrage files and
// rolls in. (A tap waits for the page's loading spinner to go.)
const std::string kWrittenRollsIn = "tapimage \"barrage_discuss_write\"\ntype \"看台上写的一条弹幕\"\ntap \"发送\"\n" +
                                    e2e::waitFor({"发表成功"}) + e2e::waitFor({"看台上写的一条弹幕"});

// Every barrage page starts with a tip, so the first item to roll in is one.
const std::string kTipRolledIn = e2e::waitFor({"收到球迷打赏10金币"});

TEST(BarrageEndToEndTest, ARunningMatchsBarrageRollsTheChosenRoomsComments) {
    // Today's 江东流星 match kicked off at 19:30; its room has been open since 19:00.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "30"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = qvtest::appHome() / "barrage-home";
    const auto seed = qvtest::runProgram(e2e::siteFolder().parent_path() / "seed-app-folder",
                                         {"--signed-in", "球迷小王", home.string()});
    ASSERT_TRUE(seed.status && *seed.status == 0) << seed.errors;
    ASSERT_TRUE(fnd::PropertyList::write(home / "Documents" / "com.quorvex.client.setting",
                                         fnd::Json{{"com.quorvex.client.quorvex", "3"}}));
    const auto page = qvtest::appHome() / "barrage-page.txt";
    const auto run =
        e2e::runScript(site, home, "barrage-script.txt",
                       e2e::tapRowOf("江东流星") + kPageLoaded + e2e::tapAwayMatchGuide() + "tap \"江东流星球迷房\"\n" +
                           kTipRolledIn + "dump " + page.string() + "\n" + kWrittenRollsIn,
                       // The program's clock agrees with the site's on what has begun.
                       {"--clock", "19:57"});
    std::string roomAndBarrage;
    for (const auto& line : site.logLines()) {
        if (line.find("/room/") != std::string::npos || line.find("danmu.qv") != std::string::npos) roomAndBarrage += line + "\n";
    }
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors << roomAndBarrage;
    const std::string shown = qvtest::readTextFile(page);
    const auto strip = shown.find("KRTMelangeMaster");
    ASSERT_NE(strip, std::string::npos) << shown;
    EXPECT_NE(shown.find("TextLayer", strip), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"收到球迷打赏10金币\"", strip), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"江东流星球迷房\""), std::string::npos) << "the room buttons have gone\n" << shown;

    bool countAsked = false;
    bool pageAsked = false;
    for (const auto& line : site.logLines()) {
        if (line.find("danmu.qv.quorvex.test") == std::string::npos) continue;
        countAsked = countAsked || line.find("_count.htm") != std::string::npos;
        pageAsked = pageAsked || line.find("_1.htm") != std::string::npos;
    }
    EXPECT_TRUE(countAsked);
    EXPECT_TRUE(pageAsked);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
