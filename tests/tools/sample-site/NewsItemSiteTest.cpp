// Today's news items as their inside pages load them: the football report's body carries two
// pictures of the site's own, the other items a paragraph; an item listed before the site's
// midnight still opens after it.

#include "LiveDay.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kItems = "http://www.qv.quorvex.test/news/ios/json/news/";

// The picture addresses of a body's img tags, in order.
std::vector<std::string> bodyPictures(const std::string& body) {
    std::vector<std::string> pictures;
    const std::regex source("<img src=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), source); it != std::sregex_iterator(); ++it) {
        pictures.push_back((*it)[1].str());
    }
    return pictures;
}

TEST(NewsItemSiteTest, TheFootballReportsBodyHoldsTwoServedPictures) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH);
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const auto item = [](int number) {
        const auto result = qvtest::load(kItems + site::SiteDay::containing(std::time(nullptr)).text() + "/" +
                                         std::to_string(number) + ".htm?key=1");
        EXPECT_EQ(result.response.statusCode, 200) << number;
        return nlohmann::ordered_json::parse(result.data, nullptr, false);
    };

    const auto pictures = bodyPictures(item(103).value("content", ""));
    ASSERT_EQ(pictures.size(), 2u) << item(103).dump();
    for (const auto& picture : pictures) {
        const auto served = qvtest::load(picture);
        EXPECT_EQ(served.response.statusCode, 200) << picture;
        EXPECT_EQ(served.data.substr(1, 3), "PNG") << picture;
    }
    EXPECT_TRUE(bodyPictures(item(101).value("content", "")).empty());

    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

// The site's clock starts a minute before midnight and runs a hundred times as fast: today's
// item, listed under today's date, is asked for once the site's day has turned.
TEST(NewsItemSiteTest, AnItemListedBeforeMidnightOpensAfterIt) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "23:59", "--speed", "100"});
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const std::time_t now = std::time(nullptr);
    const auto listedDay = site::SiteDay::containing(now);
    const auto nextDay = site::SiteDay::containing(now + 24 * 60 * 60);
    std::string nextDayPath = nextDay.text();
    std::replace(nextDayPath.begin(), nextDayPath.end(), '-', '/');
    const std::string nextDayFile = "http://www.qv.quorvex.test/json/news/gather/" + nextDayPath + "_news_v2.htm";
    // The next day's file answers once the site's day has turned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool turned = false;
    while (!turned && std::chrono::steady_clock::now() < deadline) {
        turned = qvtest::load(nextDayFile).response.statusCode == 200;
        if (!turned) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(turned) << nextDayFile;

    const auto result = qvtest::load(kItems + listedDay.text() + "/101.htm?key=1");
    EXPECT_EQ(result.response.statusCode, 200);
    const auto item = nlohmann::ordered_json::parse(result.data, nullptr, false);
    EXPECT_EQ(item.value("content", "").rfind("<p>海城飞鲨客场险胜云岭雪豹，终结三连败。</p>", 0), 0u) << result.data;
    // An item that was never today's stays unknown under that date.
    EXPECT_EQ(qvtest::load(kItems + listedDay.text() + "/999.htm?key=1").response.statusCode, 404);

    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
