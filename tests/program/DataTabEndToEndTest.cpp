// The data tab as a user meets it: a tap on the tab bar's "数据" shows the league bar of the
// site's ranking menu and loads only the default league's page; another league's page loads
// when it is first shown and a page that has loaded is not loaded again. A menu that is not a
// JSON object leaves the tap-to-retry overlay.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::size_t requestsOf(const std::vector<std::string>& lines, const std::string& path) {
    const std::string field = "\"path\":\"" + path + "\"";
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& line) { return line.find(field) != std::string::npos; }));
}

std::string toTheDataTab() { return e2e::scheduleReady() + e2e::tapTab(e2e::kDataTab); }

TEST(DataTabEndToEndTest, TheLeagueBarShowsAndTheDefaultLeagueLoadsOnce) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("data-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto opened = qvtest::appHome() / "data-tab.txt";
    const auto seconds = std::to_string(e2e::kScreenSeconds);
    // The default league's page starts its load as the bar shows, and the pager scrolls to it; a
    // second load of the same page would start when the pager came to rest before the first load
    // had ended. The run waits until the table is drawn and nothing on screen moves any more, then
    // until the site has answered the menu and the page, so that both are in its log before the
    // program ends. Switching leagues is left to the tab's own tests: this run checks the first load.
    const auto run = e2e::runScript(
        site, home, "data-script.txt",
        toTheDataTab() + e2e::waitFor({"东岸联赛", "星河联赛", "青川猛犸"}) + "waitstill " + seconds +
            "\nwaitlog \"/json/paihang/\" 1 " + seconds + "\nwaitlog \"/paihang/dongan.html\" 1 " + seconds +
            "\ndump " + opened.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string dump = qvtest::readTextFile(opened);
    for (const char* text : {"\"Quorvex\"", "\"星河联赛\"", "\"东岸联赛\"", "\"银河超级联赛\"", "\"北境甲级联赛\""}) {
        EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
    }
    ASSERT_TRUE(site.waitForLog([](const auto& lines) { return requestsOf(lines, "/paihang/dongan.html") > 0; }));
    const auto lines = site.logLines();
    EXPECT_EQ(requestsOf(lines, "/json/paihang/"), 1u);
    EXPECT_EQ(requestsOf(lines, "/paihang/dongan.html"), 1u) << "the default league, loaded once";
    EXPECT_EQ(requestsOf(lines, "/paihang/xinghe.html"), 0u);
    EXPECT_EQ(requestsOf(lines, "/paihang/yinhe.html"), 0u);
    EXPECT_EQ(requestsOf(lines, "/paihang/beijing.html"), 0u);
    EXPECT_EQ(site.stop(), 0);
}

TEST(DataTabEndToEndTest, AMenuThatIsNoObjectLeavesTheRetryOverlay) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("ranking-menu-broken"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("data-broken-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto shown = qvtest::appHome() / "data-broken.txt";
    const auto run = e2e::runScript(
        site, home, "data-broken-script.txt",
        toTheDataTab() + e2e::waitFor({"当前无网络连接", "点我刷新试试"}) + "dump " + shown.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const std::string dump = qvtest::readTextFile(shown);
    EXPECT_NE(dump.find("\"当前无网络连接\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"点我刷新试试\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"东岸联赛\""), std::string::npos) << "no league bar\n" << dump;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
