// Pushes as a user meets them, with the sample site's payload files: a news push arriving while
// the app is on screen shows the drop-down banner, and a tap on it opens the news tab; a tap on
// the live-match push that starts the app opens that match's page once the launch screen ends;
// a tap on the banner of a web push opens the browser on the page it names.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PushEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        home = e2e::seededHome("program-home");
    }

    qvtest::ProgramRun runScript(const std::string& text, std::vector<std::string> arguments = {}) {
        return e2e::runScript(site, home, "push-script.txt", text, std::move(arguments));
    }

    bool siteWasAskedFor(const std::string& path) const {
        return site.waitForLog([&path](const std::vector<std::string>& lines) {
            return std::any_of(lines.begin(), lines.end(), [&path](const std::string& line) {
                return line.find("\"path\":\"" + path + "\"") != std::string::npos;
            });
        });
    }

    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    std::filesystem::path home;
};

TEST_F(PushEndToEndTest, ATapOnTheBannerOfANewsPushOpensTheNewsTab) {
    const auto banner = qvtest::appHome() / "banner.txt";
    const auto news = qvtest::appHome() / "news.txt";
    // The push comes while the schedule is on screen, its first-run guide tapped away. A tap on
    // the banner routes at once.
    const std::string title = "今日要闻：银河超级联赛冬歇期转会动态汇总";
    const auto run = runScript(e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + "push " +
                               (e2e::siteFolder() / "pushes" / "news.json").string() + "\n" + e2e::waitFor({title}) +
                               "dump " + banner.string() + "\ntap " + fnd::Json(title).dump() + "\ndump " + news.string() +
                               "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string shown = qvtest::readTextFile(banner);
    EXPECT_NE(shown.find("\"完赛\""), std::string::npos) << "the banner lies over the schedule\n" << shown;
    const std::string opened = qvtest::readTextFile(news);
    EXPECT_EQ(opened.find("\"完赛\""), std::string::npos) << opened;
    EXPECT_EQ(opened.find("今日要闻"), std::string::npos) << "the banner went with the tap\n" << opened;
    EXPECT_NE(opened.find("\"新闻\""), std::string::npos) << "the tab item\n" << opened;
    EXPECT_NE(opened.find("UISegmentedControl"), std::string::npos) << "the news screen's title segments\n" << opened;
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(PushEndToEndTest, ATapOnTheBannerOfAWebPushOpensTheBrowserOnItsPage) {
    const auto browser = qvtest::appHome() / "browser.txt";
    const std::string title = "球迷节开幕：竞猜赢积分，好礼送不停";
    // The browser's tool bar ("分享") shows as it slides in over the schedule, which is gone once
    // the push has ended and the screen stands still.
    const auto run = runScript(e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + "push " +
                               (e2e::siteFolder() / "pushes" / "web.json").string() + "\n" + e2e::waitFor({title}) +
                               "tap " + fnd::Json(title).dump() + "\n" + e2e::waitFor({"分享"}) + "waitstill 30\ndump " +
                               browser.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    const std::string opened = qvtest::readTextFile(browser);
    EXPECT_NE(opened.find("UIWebView"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("\"完赛\""), std::string::npos) << "the browser covers the schedule\n" << opened;
    EXPECT_TRUE(siteWasAskedFor("/activities/fan-week.html"));
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(PushEndToEndTest, AStartByTheLiveMatchPushOpensTheMatchPage) {
    // The page's tab titles show as it slides in over the schedule, which is gone once the push
    // has ended and the screen stands still.
    const auto page = qvtest::appHome() / "page.txt";
    const auto run = runScript(e2e::waitFor({"评论"}) + "waitstill 30\ndump " + page.string() + "\n",
                               {"--launch-push", (e2e::siteFolder() / "pushes" / "live-match.json").string()});
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    // The page's title and tabs, with the schedule (its "完赛" page button) covered.
    const std::string opened = qvtest::readTextFile(page);
    for (const char* text : {"\"Quorvex\"", "\"直播\"", "\"评论\""}) {
        EXPECT_NE(opened.find(text), std::string::npos) << text << "\n" << opened;
    }
    EXPECT_EQ(opened.find("\"完赛\""), std::string::npos) << opened;
    EXPECT_TRUE(siteWasAskedFor("/m/ios/json/quorvex/nba/20261214/2080101.htm"));
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(PushEndToEndTest, APayloadThatIsNotAJsonObjectIsRefused) {
    const auto bad = qvtest::appHome() / "bad-push.json";
    std::ofstream(bad) << "[\"not\", \"an object\"]";
    const auto scripted = runScript("push " + bad.string() + "\n");
    ASSERT_TRUE(scripted.status);
    EXPECT_EQ(*scripted.status, 2);
    EXPECT_NE(scripted.errors.find("is not a JSON object"), std::string::npos) << scripted.errors;
    const auto launched = runScript("quit\n", {"--launch-push", (qvtest::appHome() / "missing.json").string()});
    ASSERT_TRUE(launched.status);
    EXPECT_EQ(*launched.status, 2);
    EXPECT_NE(launched.errors.find("cannot be read"), std::string::npos) << launched.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
