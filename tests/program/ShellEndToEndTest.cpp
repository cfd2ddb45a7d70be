// The shell as a user meets it: a headless run on an app folder past its first run, against the
// sample site without a launch ad, shows the five tabs after the launch screen's five seconds,
// a tap on the tab bar's "新闻" selects the news tab (the schedule's channel bar has a "新闻"
// page too, so the tap goes by the tab's picture), and the settings file written at start-up is a valid
// property list. On a fresh start that follows no team, the followed page's button opens the
// team chooser.

#include "tests/program/EndToEnd.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(ShellEndToEndTest, TheTabsShowAndTheNewsTabIsSelectedByATap) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto before = qvtest::appHome() / "tabs.txt";
    const auto after = qvtest::appHome() / "news.txt";
    const auto script = qvtest::appHome() / "shell.txt";
    // The schedule's channel bar ("完赛" its last page) shows once the launch screen has gone,
    // with the schedule's first-run guide over the window; the tab bar lies outside the
    // schedule's loading cover, and a tab is selected at once.
    std::ofstream(script) << e2e::waitFor({"完赛"}) << "dump " << before.string() << "\n"
                          << e2e::tapAwayScheduleGuide() << e2e::tapTab(e2e::kNewsTab) << "dump " << after.string()
                          << "\n";
    const auto environment = e2e::programEnvironment(site, home);
    const auto run = qvtest::runProgram(QV_PROGRAM_PATH, {"--headless", "--script", script.string()}, environment);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string tabs = qvtest::readTextFile(before);
    for (const char* title : {"\"主页\"", "\"视频\"", "\"新闻\"", "\"数据\"", "\"发现\""}) {
        EXPECT_NE(tabs.find(title), std::string::npos) << title << "\n" << tabs;
    }
    // The schedule's channel bar (its last page) tells that the schedule tab is on screen.
    EXPECT_NE(tabs.find("\"完赛\""), std::string::npos) << "the schedule tab is on screen first";

    const std::string news = qvtest::readTextFile(after);
    EXPECT_EQ(news.find("\"完赛\""), std::string::npos) << news;
    EXPECT_GE(countOf(news, "\"新闻\""), 1u) << "the tab item\n" << news;
    EXPECT_EQ(countOf(news, "UISegmentedControl"), 1u) << "the news screen's title segments\n" << news;

    const auto settings = fnd::PropertyList::readDictionary(home / "Documents" / "com.quorvex.client.setting");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["com.quorvex.client.showImg"], "1");
    EXPECT_EQ((*settings)["com.quorvex.client.topline"], "2");
    EXPECT_EQ(site.stop(), 0);
}

TEST(ShellEndToEndTest, TheFollowedPageOpensTheTeamChooserOnAFreshStart) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("program-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::string button = "点我开始去关注您喜欢的球队";
    const auto chooser = qvtest::appHome() / "chooser.txt";
    // Past the schedule's first-run guide, the channel bar's "关注" opens the followed page, which
    // follows no team yet.
    const auto run = e2e::runScript(site, home, "focus.txt",
                                    e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() +
                                        "tap \"关注\"\n" + e2e::waitFor({button}) + "tap " + fnd::Json(button).dump() +
                                        "\n" + e2e::waitFor({"完 成"}) + "dump " + chooser.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("no controller class"), std::string::npos) << run.errors;
    // The chooser's bar shows its segmented title ("关注球队", "已选球队") in place of the title.
    EXPECT_NE(qvtest::readTextFile(chooser).find("UISegmentedControl"), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
