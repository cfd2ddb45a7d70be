// Web pages as a user meets them on the sample site: a news item opened from the news tab shows
// its body's first paragraph on a page taller than the screen that scrolls to its last
// paragraph; the data tab's "东岸联赛" page shows its table, and "赛制说明" opens the rules page.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The sample site's items and pages (tools/sample-site/NewsRoutes.cpp, content/.../paihang/).
const std::string kTodayNba = "海城飞鲨客场险胜云岭雪豹，终结三连败";
const std::string kLastParagraphStart = "赛后主帅表示";
const std::string kRules = "常规赛积分相同时，先比相互胜负，再比净胜分。";

// The height of the first dumped web view; 0 when there is none.
double webViewHeight(const std::string& dump) {
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        double x = 0, y = 0, width = 0, height = 0;
        const auto at = line.find("UIWebView ");
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "UIWebView %lf,%lf,%lf,%lf", &x, &y, &width, &height) == 4)
            return height;
    }
    return 0;
}

class WebPageEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(site.ready()) << site.errors(); }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
};

TEST_F(WebPageEndToEndTest, ANewsBodyShowsItsParagraphsAndScrolls) {
    const auto home = e2e::seededHome("web-news-home");
    const auto opened = qvtest::appHome() / "news-body.txt";
    const auto scrolled = qvtest::appHome() / "news-body-end.txt";
    // The news tab's "NBA新闻" segment opens the basketball list. The body is laid out again as the page settles (its comment count comes): the drag waits for the
    // screen to stand still, and the scrolled body is read once its glide has ended.
    const std::string script = e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kNewsTab) +
                               e2e::waitFor({"未关注球队"}) + "tap \"NBA新闻\"\n" + e2e::waitFor({kTodayNba}) + "tap " + e2e::quoted(kTodayNba) + "\n" +
                               e2e::waitFor({kTodayNba + "。"}) + "dump " + opened.string() + "\n" +
                               "waitstill 30\ndrag 187 500 187 100 2\nwaitstill 30\n" + "dump " +
                               scrolled.string() + "\n";
    const auto run = e2e::runScript(site, home, "web-news.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const std::string first = qvtest::readTextFile(opened);
    EXPECT_NE(first.find("WebText "), std::string::npos) << first;
    EXPECT_NE(first.find(e2e::quoted(kTodayNba + "。")), std::string::npos) << first;
    EXPECT_GT(webViewHeight(first), 667) << first;
    EXPECT_EQ(first.find(kLastParagraphStart), std::string::npos) << first;
    const std::string end = qvtest::readTextFile(scrolled);
    EXPECT_NE(end.find(kLastParagraphStart), std::string::npos) << end;
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(WebPageEndToEndTest, ALeagueTableShowsItsTeamsAndItsRulesLinkOpens) {
    const auto home = e2e::seededHome("web-data-home");
    const auto table = qvtest::appHome() / "league.txt";
    const std::string script = e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kDataTab) +
                               e2e::waitFor({"东岸联赛", "青川猛犸", "赛制说明"}) + "dump " + table.string() +
                               "\ntap \"赛制说明\"\n" + e2e::waitFor({kRules});
    const auto run = e2e::runScript(site, home, "web-data.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const std::string dump = qvtest::readTextFile(table);
    for (const char* team : {"\"青川猛犸\"", "\"白沙海鹰\"", "\"南湖巨人\"", "\"西江快艇\""}) {
        EXPECT_NE(dump.find(team), std::string::npos) << team << "\n" << dump;
    }
    ASSERT_TRUE(site.waitForLog([](const auto& lines) {
        for (const auto& line : lines) {
            if (line.find("\"path\":\"/paihang/rules.html\"") != std::string::npos) return true;
        }
        return false;
    }));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
