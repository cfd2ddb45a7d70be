// Pushes as a user meets them, with the sample site's payload files: a news push arriving while
// the app is on screen shows the drop-down banner, and a tap on it opens the news tab; a tap on
// the live-match push that starts the app opens that match's page once the launch screen ends.

#include "tests/app/main/EndToEnd.h"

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
        const auto lines = site.logLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&path](const std::string& line) { return line.find("\"path\":\"" + path + "\"") != std::string::npos; });
    }

    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    std::filesystem::path home;
};

TEST_F(PushEndToEndTest, ATapOnTheBannerOfANewsPushOpensTheNewsTab) {
    const auto banner = qvtest::appHome() / "banner.txt";
    const auto news = qvtest::appHome() / "news.txt";
    // The first tap takes away the schedule's first-run guide if it lies over the window.
    const auto run = runScript("wait 8\ntap 187.5 10\nwait 1\npush " + (e2e::siteFolder() / "pushes" / "news.json").string() +
                               "\nwait 0.5\ndump " + banner.string() +
                               "\ntap \"今日要闻：银河超级联赛冬歇期转会动态汇总\"\nwait 1\ndump " + news.string() + "\n");
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string shown = qvtest::readTextFile(banner);
    EXPECT_NE(shown.find("\"完赛\""), std::string::npos) << "the banner lies over the schedule\n" << shown;
    const std::string opened = qvtest::readTextFile(news);
    EXPECT_EQ(opened.find("\"完赛\""), std::string::npos) << opened;
    EXPECT_EQ(opened.find("今日要闻"), std::string::npos) << "the banner went with the tap\n" << opened;
    std::size_t titles = 0;
    for (auto at = opened.find("\"新闻\""); at != std::string::npos; at = opened.find("\"新闻\"", at + 1)) ++titles;
    EXPECT_GE(titles, 2u) << "the tab item and the news screen's title\n" << opened;
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(PushEndToEndTest, AStartByTheLiveMatchPushOpensTheMatchPage) {
    // A dump every second: a loaded machine takes longer to launch and route the push.
    std::string script = "wait 4\n";
    std::vector<std::filesystem::path> dumps;
    for (int second = 0; second < 26; ++second) {
        dumps.push_back(qvtest::appHome() / ("page-" + std::to_string(second) + ".txt"));
        script += "dump " + dumps.back().string() + "\nwait 1\n";
    }
    const auto run = runScript(script, {"--launch-push", (e2e::siteFolder() / "pushes" / "live-match.json").string()});
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const auto showsPage = [](const std::string& dump) {
        // The page's title and tabs, with the schedule (its "完赛" page button) covered.
        return dump.find("\"Quorvex\"") != std::string::npos && dump.find("\"直播\"") != std::string::npos &&
               dump.find("\"评论\"") != std::string::npos && dump.find("\"完赛\"") == std::string::npos;
    };
    std::string opened;
    for (const auto& dump : dumps) {
        opened = qvtest::readTextFile(dump);
        if (showsPage(opened)) break;
    }
    EXPECT_TRUE(showsPage(opened)) << opened;
    EXPECT_TRUE(siteWasAskedFor("/m/ios/json/quorvex/nba/20261214/2080101.htm"));
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(PushEndToEndTest, APayloadThatIsNotAJsonObjectIsRefused) {
    const auto bad = qvtest::appHome() / "bad-push.json";
    std::ofstream(bad) << "[\"not\", \"an object\"]";
    const auto scripted = runScript("wait 1\npush " + bad.string() + "\n");
    ASSERT_TRUE(scripted.status);
    EXPECT_EQ(*scripted.status, 2);
    EXPECT_NE(scripted.errors.find("is not a JSON object"), std::string::npos) << scripted.errors;
    const auto launched = runScript("wait 1\n", {"--launch-push", (qvtest::appHome() / "missing.json").string()});
    ASSERT_TRUE(launched.status);
    EXPECT_EQ(*launched.status, 2);
    EXPECT_NE(launched.errors.find("cannot be read"), std::string::npos) << launched.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
