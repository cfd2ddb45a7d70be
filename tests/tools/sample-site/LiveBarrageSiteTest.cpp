// The barrage files of the live day's matches on the sample site: a count file and page files of
// twenty comments, growing with the site's clock, with tips in room 3 between the rooms'
// comments; and the one match that has a single comment room.

#include "LiveDay.h"
#include "LiveDayFiles.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <set>

namespace {

using nlohmann::ordered_json;

ordered_json loadBarrageJson(const std::string& path) {
    const std::string url = "http://danmu.qv.quorvex.test/data/" + path + "?key=1";
    const auto result = qvtest::load(url);
    EXPECT_FALSE(result.error) << url;
    EXPECT_EQ(result.response.statusCode, 200) << url;
    return ordered_json::parse(result.data, nullptr, false);
}

site::PlannedMatch matchAt(const std::string& kickoff, site::Sport sport) {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        if (match.kickoffText() == kickoff && match.sport == sport) return match;
    }
    ADD_FAILURE() << kickoff;
    return {};
}

// The match's barrage name: its comment key with "/" for "-".
std::string barrageName(const site::PlannedMatch& match) {
    std::string name = match.commentKey();
    for (auto& c : name) c = c == '-' ? '/' : c;
    return name;
}

TEST(LiveBarrageSiteTest, CountAndPageFilesGrowWithTheClock) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "60"});
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const auto running = matchAt("19:30", site::Sport::Football);
    const std::string name = barrageName(running);

    const auto count = loadBarrageJson(name + "_count.htm");
    ASSERT_TRUE(count.is_object()) << site.errors();
    EXPECT_EQ(count["per_page"], 20);
    // From 19:00 a comment every two minutes and a tip opening every ten entries: 29 + 4 by 19:57.
    const long long num = count["num"].get<long long>();
    EXPECT_GE(num, 33);

    std::set<long long> rooms;
    long long expected = 0;
    bool tip = false;
    for (long long page = 0; page * 20 < num; ++page) {
        const auto list = loadBarrageJson(name + "_" + std::to_string(page) + ".htm");
        ASSERT_TRUE(list.is_array());
        EXPECT_LE(list.size(), 20u);
        for (const auto& entry : list) {
            EXPECT_EQ(entry["order_id"], expected++);
            rooms.insert(entry["room"].get<long long>());
            EXPECT_FALSE(entry["content"].get<std::string>().empty());
            const bool opensTen = entry["order_id"].get<long long>() % 10 == 0;
            EXPECT_EQ(entry["room"] == 3, opensTen) << entry.dump();
            tip = tip || (opensTen && entry["content"] == "收到球迷打赏10金币");
        }
    }
    EXPECT_GE(expected, num);
    EXPECT_EQ(rooms, (std::set<long long>{0, 1, 2, 3}));
    EXPECT_TRUE(tip);
    // Past the last page: an empty page.
    EXPECT_TRUE(loadBarrageJson(name + "_99.htm").empty());

    // Basketball keys have one part more; a match that has not opened its room has nothing yet.
    const auto later = loadBarrageJson(barrageName(matchAt("21:45", site::Sport::Football)) + "_count.htm");
    EXPECT_EQ(later["num"], 0);
    const auto basketball = loadBarrageJson(barrageName(matchAt("20:00", site::Sport::Basketball)) + "_count.htm");
    EXPECT_GT(basketball["num"].get<long long>(), 0);

    // The count grows as the site's clock runs.
    long long grown = num;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (grown <= num && std::chrono::steady_clock::now() < deadline) {
        grown = loadBarrageJson(name + "_count.htm")["num"].get<long long>();
    }
    EXPECT_GT(grown, num);

    // Unknown files are not found.
    EXPECT_EQ(qvtest::load("http://danmu.qv.quorvex.test/data/quorvex/20010101/1_count.htm").response.statusCode, 404);
    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

TEST(LiveBarrageSiteTest, OneMatchOfTheDayHasASingleRoom) {
    std::size_t single = 0;
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        const auto item = site::live_files::matchItem(match);
        ASSERT_TRUE(item["rooms"].is_array());
        if (item["rooms"].size() == 1) {
            ++single;
            EXPECT_EQ(match.kickoffText(), "20:00");
        } else {
            EXPECT_EQ(item["rooms"].size(), 2u) << match.home;
        }
    }
    EXPECT_EQ(single, 1u);
}

}  // namespace
