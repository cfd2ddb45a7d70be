// The news tab as a user meets it, against the sample site (its news follows today's date): the
// followed page invites to follow a team and opens the chooser; the NBA page shows today's
// items, the slider's ad, the labels and an ad row; a label narrows the list and is kept for the
// next run; dragging to the end adds an earlier day; a row opens its inside page; a news push
// opens the NBA page.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The sample site's items (tools/sample-site/NewsRoutes.cpp).
const std::string kTodayNba = "海城飞鲨客场险胜云岭雪豹，终结三连败";
const std::string kTodayOtherLeague = "青川猛犸签下新援，东岸联赛格局生变";
// The NBA list's first ad row (its text is the row's title).
const std::string kListAd = "球迷商店冬季新品上架";

// An earlier day's item as the site titles it: "M月d日 <title>" of the day `daysAgo` back.
std::string titleOf(int daysAgo, const std::string& title) {
    std::time_t moment = std::time(nullptr) - static_cast<std::time_t>(daysAgo) * 86400;
    std::tm local{};
    localtime_r(&moment, &local);
    return std::to_string(local.tm_mon + 1) + "月" + std::to_string(local.tm_mday) + "日 " + title;
}

// The day file of the day `daysAgo` back: "/json/news/gather/yyyy/MM/dd_news_v2.htm".
std::string dayFileOf(int daysAgo) {
    std::time_t moment = std::time(nullptr) - static_cast<std::time_t>(daysAgo) * 86400;
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    std::strftime(text, sizeof text, "/json/news/gather/%Y/%m/%d_news_v2.htm", &local);
    return text;
}

class NewsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        home = e2e::seededHome("news-home");
    }

    qvtest::ProgramRun runScript(const std::string& name, const std::string& text) {
        return e2e::runScript(site, home, name, text);
    }

    std::vector<std::string> pathsAsked() const {
        std::vector<std::string> paths;
        site.waitForLog([&paths](const std::vector<std::string>& lines) {
            paths.clear();
            for (const auto& line : lines) {
                const auto at = line.find("\"path\":\"");
                if (at == std::string::npos) continue;
                paths.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
            }
            return true;
        });
        return paths;
    }

    bool asked(const std::string& part) const {
        const auto paths = pathsAsked();
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& path) { return path.find(part) != std::string::npos; });
    }

    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    std::filesystem::path home;
};

// The news tab on an app folder's first run, past the schedule's guide, and on a later run,
// which shows no guide.
const std::string kOpenNewsTab = e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kNewsTab);
const std::string kOpenNewsTabAgain = e2e::waitFor({"完赛"}) + e2e::tapTab(e2e::kNewsTab);
// The title's NBA segment.
const std::string kNbaSegment = "tap \"NBA新闻\"\n";

TEST_F(NewsEndToEndTest, ThePagesLabelsDaysAndRowsOfTheNewsTab) {
    const auto followed = qvtest::appHome() / "followed.txt";
    const auto nba = qvtest::appHome() / "nba.txt";
    const auto narrowed = qvtest::appHome() / "narrowed.txt";
    // Yesterday's item of the same league comes up to the second row once the label narrows the list.
    const std::string yesterdays = titleOf(1, "金港火凤三节领先，主帅轮换奏效");
    std::string script = kOpenNewsTab + e2e::waitFor({"未关注球队"}) + "dump " + followed.string() +
                         "\ntap \"未关注球队\"\n" + e2e::waitFor({"完 成"}) + "key back\n" + e2e::waitFor({"未关注球队"}) +
                         kNbaSegment + e2e::waitFor({kTodayNba, "冬季杯球票限时优惠", "星河联赛", kListAd}) + "dump " +
                         nba.string() + "\ntap " + fnd::Json(kTodayNba).dump() + "\n" +
                         // The row's inside page, once it has its item.
                         e2e::waitFor({"文明观赛，理性发言"}) + "waitlog \"/news/ios/json/news/\" 1 30\nkey back\n" +
                         e2e::waitFor({kTodayNba, "星河联赛"}) + "tap \"星河联赛\"\n" + e2e::waitFor({yesterdays}) + "dump " +
                         narrowed.string() + "\n";
    // Days are loaded by hand at the end of the list, a day a drag (a drag while a day is on its
    // way adds none), each drag once the last one's glide has ended; the one four days back
    // answers a dictionary. The run ends once the site has answered the day five days back.
    for (int i = 0; i < 8; ++i) script += "drag 187 560 187 120 0.3\nwaitstill 30\n";
    script += "waitlog " + e2e::quoted(dayFileOf(5)) + " 1 30\n";
    const auto run = runScript("news-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    EXPECT_NE(qvtest::readTextFile(followed).find("点我去关注你喜欢的球队"), std::string::npos);
    const std::string shown = qvtest::readTextFile(nba);
    for (const char* text : {"\"广告\"", "\"全部\"", "\"东岸联赛\"", "\"冬季杯球票限时优惠\""}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    }
    EXPECT_NE(shown.find(kTodayOtherLeague), std::string::npos) << shown;
    const std::string filtered = qvtest::readTextFile(narrowed);
    EXPECT_NE(filtered.find(kTodayNba), std::string::npos) << filtered;
    EXPECT_EQ(filtered.find(kTodayOtherLeague), std::string::npos) << "another league's item left\n" << filtered;
    EXPECT_TRUE(asked("/news/ios/json/news/")) << "the row opened its inside page";
    EXPECT_TRUE(asked(dayFileOf(5))) << "dragging to the end loaded earlier days";

    // The next run opens the NBA page with the label still chosen.
    const auto again = qvtest::appHome() / "again.txt";
    const auto second = runScript("news-again.txt", kOpenNewsTabAgain + e2e::waitFor({"未关注球队"}) + kNbaSegment +
                                                        e2e::waitFor({kTodayNba}) + "dump " + again.string() + "\n");
    ASSERT_TRUE(second.status);
    ASSERT_EQ(*second.status, 0) << second.errors;
    const std::string kept = qvtest::readTextFile(again);
    EXPECT_EQ(kept.find(kTodayOtherLeague), std::string::npos) << kept;
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(NewsEndToEndTest, ANewsPushOpensTheNbaPage) {
    const std::string title = "今日要闻：银河超级联赛冬歇期转会动态汇总";
    const auto run = runScript("news-push.txt", e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + "push " +
                                                    (e2e::siteFolder() / "pushes" / "news.json").string() + "\n" +
                                                    e2e::waitFor({title}) + "tap " + fnd::Json(title).dump() + "\n" +
                                                    e2e::waitFor({kTodayNba}));
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
