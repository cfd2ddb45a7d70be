// What a live-day match's inside page asks the sample site for besides its item file: the match
// info, the highlights file, the link rule and the source list, the support counts, which a
// vote moves, and the statistics page of its "数据" tab.

#include "LiveDay.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using nlohmann::ordered_json;

// Loads an address and parses its body. A load error or a status other than 200 is recorded as a
// non-fatal failure naming the address, and the parse still runs.
ordered_json loadSiteJson(const std::string& url) {
    const auto result = qvtest::load(url);
    EXPECT_FALSE(result.error) << url;
    EXPECT_EQ(result.response.statusCode, 200) << url;
    // With exceptions turned off, a malformed body yields a discarded JSON value instead of
    // throwing here.
    return ordered_json::parse(result.data, nullptr, false);
}

TEST(MatchPageSiteTest, ALiveDayMatchHasItsInfoHighlightsRuleAndSupportCounts) {
    const site::SiteDay today = site::SiteDay::containing(std::time(nullptr));
    // The clock stands at 19:40, so the 19:30 match is ten minutes old for the whole test.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:40", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    // The site's settings go into this process's own environment, replacing existing values,
    // before the first load. They map the test host names to the local ports.
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);

    const auto matches = site::matchesOfDay(today);
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) { return m.kickoffText() == "19:30"; });
    // Fatal, because running is dereferenced from the next line on.
    ASSERT_NE(running, matches.end());
    const std::string id = std::to_string(running->id);
    const std::string main = "http://www.qv.quorvex.test";

    const auto info = loadSiteJson(main + "/json/match/" + id + ".htm");
    EXPECT_EQ(info["match_id"], id);
    EXPECT_EQ(info["home_team"], running->home);
    EXPECT_EQ(info["match_time"], today.text() + " 19:30");
    // The match time uses the dashed date, but the item path uses the compact one.
    EXPECT_EQ(info["quorvex_url"], "/quorvex/" + today.compactText() + "/" + id + ".htm");
    EXPECT_EQ(qvtest::load(main + "/json/match/1.htm").response.statusCode, 404);

    // The path comes from the match info instead of being built here, so this also proves that the
    // info points to a file the site serves.
    const auto clips = loadSiteJson(main + "/m/ios/json" + info["jijin_url"].get<std::string>() + "?key=1");
    EXPECT_EQ(clips["link"].size(), 1u);  // running: one clip so far

    const auto rule = loadSiteJson(main + "/pindao/getRuleIOS.php");
    EXPECT_EQ(rule["kaiguan"], "on");
    // Without an ourl parameter the answer falls back to the type "link".
    EXPECT_EQ(loadSiteJson(main + "/pindao/getData4Ios.php")["type"], "link");

    const std::string votes = "http://vote.qv.quorvex.test/count/";
    // One request names both counters, separated by a comma, and the answer keeps their order:
    // host at 0, visit at 1.
    const std::string countsURL = votes + "getResult.php?filenames=match_" + id + "_host,match_" + id + "_visit";
    // The counts before the vote are the baseline, so the test doesn't depend on the numbers the
    // site starts with.
    const auto before = loadSiteJson(countsURL);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0]["filename"], "match_" + id + "_host");
    EXPECT_EQ(loadSiteJson(votes + "index.php?filename=match_" + id + "_host")["status"], "success");
    const auto after = loadSiteJson(countsURL);
    // One vote for the host raises its count by exactly one and leaves the visitors' count alone.
    EXPECT_EQ(after[0]["count"].get<long>(), before[0]["count"].get<long>() + 1);
    EXPECT_EQ(after[1]["count"], before[1]["count"]);

    // The environment outlives the test, so the settings are removed before the site stops;
    // otherwise later loads in this process would still be directed to it.
    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

// The statistics pages of the data host follow the live day: nothing before the start, the
// figures so far while a match runs, the final score once it is over; other ids get a fixed table.
TEST(MatchPageSiteTest, StatisticsPagesFollowTheLiveDay) {
    const site::SiteDay today = site::SiteDay::containing(std::time(nullptr));
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:40", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    // The same instant as the site's held clock, minute 1180 of the day. Match states worked out
    // here from it can then be compared with the site's pages; the real time could not be used for
    // that.
    const std::time_t now = today.at(19 * 60 + 40);
    const auto page = [](const std::string& id) { return qvtest::load("http://data.qv.quorvex.test/match/" + id + ".html"); };

    const auto matches = site::matchesOfDay(today);
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) { return m.kickoffText() == "19:30"; });
    // A basketball match is needed because the row checked below is its points row, 得分.
    const auto finished = std::find_if(matches.begin(), matches.end(), [now](const auto& m) {
        return m.sport == site::Sport::Basketball && site::stateAt(m, now).finished;
    });
    // The margin of a minute leaves out a match that is just about to start.
    const auto notBegun = std::find_if(matches.begin(), matches.end(), [now](const auto& m) { return m.kickoff() > now + 60; });
    ASSERT_NE(running, matches.end());
    ASSERT_NE(finished, matches.end());
    ASSERT_NE(notBegun, matches.end());

    const auto live = page(std::to_string(running->id));
    EXPECT_EQ(live.response.statusCode, 200);
    EXPECT_NE(live.data.find(running->home), std::string::npos);
    EXPECT_NE(live.data.find("<td>射门</td>"), std::string::npos);

    const auto over = site::stateAt(*finished, now);
    // The row reads home figure, label, visitors' figure, so swapped sides fail unless the score
    // is level.
    const std::string score = "<tr><td>" + std::to_string(over.home) + "</td><td>得分</td><td>" + std::to_string(over.visit) + "</td></tr>";
    EXPECT_NE(page(std::to_string(finished->id)).data.find(score), std::string::npos);

    EXPECT_NE(page(std::to_string(notBegun->id)).data.find("比赛开始后更新技术统计"), std::string::npos);
    // A numeric id outside the live day still gets a page, with the fixed figures 9 and 6. An id
    // that isn't a number gets 404.
    EXPECT_NE(page("2991").data.find("<tr><td>9</td><td>射门</td><td>6</td></tr>"), std::string::npos);
    EXPECT_EQ(page("abc").response.statusCode, 404);

    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

// The signal service answers by the signal's address; a finished match has its report and
// replay signals, a running one neither.
TEST(MatchPageSiteTest, SignalsAndReportsOfTheLiveDay) {
    const site::SiteDay today = site::SiteDay::containing(std::time(nullptr));
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:40", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const std::string main = "http://www.qv.quorvex.test";
    const std::string signals = "http://live.signals.quorvex.test";
    // Asks the signal service about one address. The address goes into the query unescaped, which
    // works because the ones used here contain no & or #.
    const auto answer = [&main](const std::string& ourl) {
        return loadSiteJson(main + "/pindao/getData4Ios.php?ourl=" + ourl);
    };
    EXPECT_EQ(answer(signals + "/auto/7")["type"], "auto");
    // Both stream addresses name the outside video host's clip.
    const std::string playlist = "http://vod.quorvex.test/hls/clip/index.m3u8";
    EXPECT_EQ(answer(signals + "/stream/7")["url"], playlist);
    // An address on a host the service doesn't know gets the same "link" type as a request without
    // any address.
    EXPECT_EQ(answer("http://elsewhere.quorvex.test/x")["type"], "link");
    const auto scrape = answer(signals + "/match/7");
    // Fatal, as the url of this answer is loaded next.
    ASSERT_EQ(scrape["type"], "match");
    const auto page = qvtest::load(scrape["url"].get<std::string>());
    // The page writes the playlist address inside a script string with each slash escaped as \/,
    // so the search text has to carry the backslashes too.
    EXPECT_NE(page.data.find("file: \"http:\\/\\/vod.quorvex.test\\/hls\\/clip\\/index.m3u8\""), std::string::npos)
        << page.data;
    EXPECT_EQ(qvtest::load(playlist).response.statusCode, 200);

    const std::time_t now = today.at(19 * 60 + 40);
    const auto matches = site::matchesOfDay(today);
    // Picks a football match already over at 19:40; the checks below expect its report, clips and
    // replay.
    const auto finished = std::find_if(matches.begin(), matches.end(), [now](const auto& m) {
        return m.sport == site::Sport::Football && site::stateAt(m, now).finished;
    });
    const auto running = std::find_if(matches.begin(), matches.end(), [](const auto& m) { return m.kickoffText() == "19:30"; });
    ASSERT_NE(finished, matches.end());
    ASSERT_NE(running, matches.end());
    const std::string id = std::to_string(finished->id);
    const auto info = loadSiteJson(main + "/json/match/" + id + ".htm");
    EXPECT_EQ(info["zhanbao_url"], "/zhanbao/" + id + ".htm");
    const auto report = loadSiteJson(main + "/news/ios/json/zhanbao/" + id + ".htm");
    // The report is stamped 23:30 although the site's clock stands at 19:40, so the expected time
    // doesn't come from that clock.
    EXPECT_EQ(report["createtime"], today.text() + " 23:30");
    EXPECT_NE(report["match_title"].get<std::string>().find(finished->home), std::string::npos);
    EXPECT_NE(report["content"].get<std::string>().find("<img"), std::string::npos);
    const auto clips = loadSiteJson(main + "/m/ios/json/jijin/" + id + ".htm");
    EXPECT_EQ(clips["channel"].size(), 2u);
    EXPECT_EQ(clips["info"].size(), 1u);
    // Its replay item: the match's item with the whole match as a stream signal.
    const std::string replayPath = "/quorvex/" + today.compactText() + "/" + id + "-luxiang.htm";
    EXPECT_EQ(info["luxiang_url"], replayPath);
    const auto replay = loadSiteJson(main + "/m/ios/json" + replayPath + "?key=1");
    EXPECT_EQ(replay["match_id"], id);
    ASSERT_EQ(replay["channel"].size(), 1u);
    // Closes the loop: the signal address taken from the replay item is handed back to the
    // service, which must recognise it as a stream.
    EXPECT_EQ(answer(replay["channel"][0]["url"].get<std::string>())["type"], "stream");

    const std::string runningId = std::to_string(running->id);
    const auto runningInfo = loadSiteJson(main + "/json/match/" + runningId + ".htm");
    // The two missing links are shown differently: the report's key is present but empty, while
    // the replay's key is left out altogether.
    EXPECT_EQ(runningInfo["zhanbao_url"], "");
    EXPECT_FALSE(runningInfo.contains("luxiang_url"));
    // The addresses are built by hand here, to show that the site refuses the files themselves and
    // doesn't just leave out the links.
    EXPECT_EQ(qvtest::load(main + "/m/ios/json/quorvex/" + today.compactText() + "/" + runningId + "-luxiang.htm")
                  .response.statusCode,
              404);
    EXPECT_EQ(qvtest::load(main + "/news/ios/json/zhanbao/" + runningId + ".htm").response.statusCode, 404);

    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
