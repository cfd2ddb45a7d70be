// The day files the on-device search reads, per channel and sport: today's files hold items with
// their labels and update times; the days the site leaves out or breaks answer as they should.

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

// The local day `daysBack` days before today, "yyyy-MM-dd".
std::string dayText(int daysBack) {
    // Steps back in whole days of 86400 seconds, so 2 takes off 172800. The date is then read in
    // local time, not UTC.
    const std::time_t moment = std::time(nullptr) - daysBack * 86400;
    std::tm local{};
    localtime_r(&moment, &local);
    // The date takes 10 characters and a closing null, which fits in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

class SearchDaysSiteTest : public ::testing::Test {
protected:
    // A failed assertion here makes googletest skip the test body, so no test loads from a site
    // that did not start.
    void SetUp() override {
        ASSERT_TRUE(site.ready()) << site.errors();
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    // Builds one day's address, such as "/json/news/nba/2026-12-14.htm" for that date, with the
    // same key each time.
    static qvtest::LoadResult dayFile(const std::string& channel, const std::string& sport, int daysBack) {
        return qvtest::load("http://www.qv.quorvex.test/json/" + channel + "/" + sport + "/" + dayText(daysBack) +
                            ".htm?key=20261214080000");
    }
    qvtest::SampleSiteProcess site{QV_SAMPLE_SITE_PATH};
};

TEST_F(SearchDaysSiteTest, TodaysFilesOfBothChannelsHoldDatedItemsWithLabelsAndTimes) {
    for (const char* channel : {"news", "video"}) {
        for (const char* sport : {"nba", "zuqiu"}) {
            const auto result = dayFile(channel, sport, 0);
            ASSERT_EQ(result.response.statusCode, 200) << channel << "/" << sport;
            const auto day = ordered_json::parse(result.data, nullptr, false);
            ASSERT_TRUE(day.is_object()) << result.data;
            EXPECT_EQ(day["date"], dayText(0));
            EXPECT_TRUE(day["date_str"].is_string());
            // An empty list would let the loop below pass without checking an item.
            ASSERT_FALSE(day["video_arr"].empty()) << channel << "/" << sport;
            for (const auto& item : day["video_arr"]) {
                // Either spelling of the key is accepted.
                EXPECT_TRUE(item.contains("lable") || item.contains("label")) << item.dump();
                // The first 10 characters are the date part of the update time. A missing time
                // reads as an empty string and fails the comparison without throwing.
                EXPECT_EQ(item.value("updatetime", "").substr(0, 10), dayText(0)) << item.dump();
                EXPECT_FALSE(item.value("title", "").empty());
                EXPECT_FALSE(item.value("url", "").empty());
            }
        }
    }
}

TEST_F(SearchDaysSiteTest, TheDaysLeftOutOrBroken) {
    struct Case {
        const char* channel;
        const char* sport;
        int daysBack;
        int status;
        bool json;
    };
    // The json flag counts only together with status 200. The first case is a 404, so no day is
    // expected from it, and the last is a 200 whose body is not a day.
    const std::vector<Case> cases = {
        {"news", "nba", 2, 404, true},    {"news", "zuqiu", 2, 200, true}, {"video", "nba", 3, 404, false},
        {"video", "zuqiu", 3, 404, false}, {"video", "nba", 5, 200, false},
    };
    for (const auto& c : cases) {
        const auto result = dayFile(c.channel, c.sport, c.daysBack);
        EXPECT_EQ(result.response.statusCode, c.status) << c.channel << "/" << c.sport << " " << c.daysBack;
        const auto day = ordered_json::parse(result.data, nullptr, false);
        // Comparing the two truths checks both directions: a good day must have its list, and a
        // missing or broken one must not look like a day.
        EXPECT_EQ(c.status == 200 && c.json, day.is_object() && day.contains("video_arr"))
            << c.channel << "/" << c.sport << " " << c.daysBack << ": " << result.data;
    }
}

}  // namespace
