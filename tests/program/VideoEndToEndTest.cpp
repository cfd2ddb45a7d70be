// The video tab as a user meets it, against the sample site (its videos follow today's date):
// the recommended basketball list with the kind bar, video rows and a full-width banner row; a
// row opens its inside page and is marked read; the replays of the day are asked for.

#include "tests/program/EndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The sample site's first recommended basketball video of today and the slot's banner
// (tools/sample-site/VideoRoutes.cpp, content/ad.qv.quorvex.test/list/video-0.htm).
const std::string kTodayFirst = "东城雷鸣逆转青川猛犸 全场集锦";
const std::string kBanner = "冬季杯观赛套票热卖中";

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

class VideoEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        home = e2e::seededHome("video-home");
    }

    // The requests of the site's log as (path, query).
    std::vector<std::pair<std::string, std::string>> asked() const {
        std::vector<std::pair<std::string, std::string>> requests;
        site.waitForLog([&requests](const std::vector<std::string>& lines) {
            requests.clear();
            for (const auto& line : lines) {
                const auto json = fnd::Json::parse(line, nullptr, false);
                if (!json.is_object()) continue;
                requests.emplace_back(json.value("path", ""), json.value("query", ""));
            }
            return true;
        });
        return requests;
    }

    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad")};
    std::filesystem::path home;
};

TEST_F(VideoEndToEndTest, TheRecommendedBasketballListItsBannerAnInsidePageAndTheReplays) {
    const auto list = qvtest::appHome() / "video-list.txt";
    // The title's "NBA视频" segment, then the recommended list. The row's inside
    // page is left once the site has answered its request, and the script ends once the site
    // has answered the newest list's.
    std::string compact = today();
    compact.erase(std::remove(compact.begin(), compact.end(), '-'), compact.end());
    const std::string script =
        e2e::waitFor({"完赛"}) + e2e::tapAwayScheduleGuide() + e2e::tapTab(e2e::kVideoTab) + e2e::waitFor({"录像回放"}) +
        "tap \"NBA视频\"\ntap \"推荐视频\"\n" +
        e2e::waitFor({kTodayFirst, kBanner}) + "dump " + list.string() + "\ntap " + fnd::Json(kTodayFirst).dump() +
        "\nwaitlog " + e2e::quoted("/m/ios/json/nba/" + compact + "/303.htm") + " 1 30\nkey back\n" +
        e2e::waitFor({"录像回放"}) + "tap \"录像回放\"\n" + e2e::waitFor({"飞鲨vs雪豹 录像"}) + "waitlog " +
        e2e::quoted("/json/video/nba/" + today() + ".htm") + " 1 30\n";
    const auto run = e2e::runScript(site, home, "video-script.txt", script);
    ASSERT_TRUE(run.status);
    ASSERT_EQ(*run.status, 0) << run.errors;

    const std::string shown = qvtest::readTextFile(list);
    for (const std::string& text : {std::string("推荐视频"), std::string("最新视频"), std::string("录像回放"), kTodayFirst,
                                    kBanner, std::string("\"广告\"")}) {
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    }
    const auto requests = asked();
    const auto find = [&](const std::string& path) {
        return std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.first == path; });
    };
    const auto newest = find("/json/video/nba/" + today() + ".htm");
    ASSERT_NE(newest, requests.end());
    const auto key = newest->second.substr(newest->second.find("key=") + 4, 14);
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos) << newest->second;
    EXPECT_NE(find("/list/video-0.htm"), requests.end());
    EXPECT_NE(find("/m/ios/json/nba/" + compact + "/303.htm"), requests.end()) << "the row opened its inside page";
    EXPECT_NE(find("/json/video/luxiang/nba/" + today() + ".htm"), requests.end());
    const std::string defaults = qvtest::readTextFile(home / "Library" / "Preferences" / "com.quorvex.client.plist");
    EXPECT_NE(defaults.find("<key>" + kTodayFirst + "</key>\n\t<true/>"), std::string::npos) << "the read mark";
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
