// The sample site's live match day: its clock, its change codes (which move exactly when their
// files change), the match files that answer 404 or fail once, and gzip replies; checked both on
// the day's files directly and on the site started as a process with its clock set by options.

#include "LiveDay.h"
#include "LiveDayFiles.h"
#include "SiteClock.h"

#include "platform/foundation/Json.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

using nlohmann::ordered_json;

// Checks the live match day in two ways: by calling its clock and file functions with chosen
// times, and by starting the site and comparing what it serves with those same functions. The
// helper here turns a time of day into a timestamp on the current day, which both ways share. The
// process tests mostly hold the site's clock still with speed 0, so a served file can be compared
// whole with one computed for the same minute. They export the site's addresses before loading by
// host name, and the fixture clears them afterwards.
std::time_t todayAt(int hour, int minute) {
    return site::SiteDay::containing(std::time(nullptr)).at(hour * 60 + minute);
}

TEST(SiteClockTest, RunsFromItsStartAtItsSpeed) {
    // The clocks read this variable through a lambda that captures it by reference, so adding to
    // it moves real time for all three at once, without waiting.
    auto real = std::chrono::system_clock::from_time_t(todayAt(9, 0));
    const auto realNow = [&real] { return real; };
    const site::SiteClock fast(19 * 60 + 40, 60, realNow);
    const site::SiteClock still(6 * 60, 0, realNow);
    // With no start time the clock simply shows real time.
    const site::SiteClock plain(std::nullopt, 1, realNow);
    EXPECT_EQ(fast.now(), todayAt(19, 40));
    EXPECT_EQ(still.now(), todayAt(6, 0));
    EXPECT_EQ(plain.now(), todayAt(9, 0));
    // Ten real seconds at speed 60 are 600 seconds on the site, so 19:40 becomes 19:50; at speed 0
    // nothing moves.
    real += std::chrono::seconds(10);
    EXPECT_EQ(fast.now(), todayAt(19, 50));
    EXPECT_EQ(still.now(), todayAt(6, 0));
    EXPECT_EQ(plain.now(), todayAt(9, 0) + 10);
}

TEST(SiteClockTest, AJumpSetsTheTimeAndTheClockRunsOnFromThere) {
    auto real = std::chrono::system_clock::from_time_t(todayAt(9, 0));
    const auto realNow = [&real] { return real; };
    site::SiteClock fast(19 * 60 + 40, 60, realNow);
    site::SiteClock still(20 * 60 + 20, 0, realNow);
    real += std::chrono::seconds(10);
    // By now the fast clock shows 19:50. The jump must also restart the count of real time: one
    // more second then gives 20:50, while counting the ten earlier seconds again would give 21:00.
    fast.jumpTo(20 * 60 + 49);
    still.jumpTo(20 * 60 + 49);
    EXPECT_EQ(fast.now(), todayAt(20, 49));
    EXPECT_EQ(still.now(), todayAt(20, 49));
    real += std::chrono::seconds(1);
    EXPECT_EQ(fast.now(), todayAt(20, 50));
    EXPECT_EQ(still.now(), todayAt(20, 49));
}

TEST(LiveDayTest, TheListCodeMovesExactlyWhenTheLiveListChanges) {
    std::string previousList;
    std::int64_t previousCode = 0;
    int changes = 0;
    // Steps of 30 seconds look at each minute at least once, so a change that comes with the
    // minute is not passed over.
    for (std::time_t now = todayAt(8, 0); now < todayAt(23, 59); now += 30) {
        const auto file = site::live_files::liveList(now);
        // Only the list is compared, without the code that the same file carries. The dump keeps
        // the key order, so a changed order would count as a change too.
        const std::string list = file["list"].dump();
        const auto code = file["code"].get<std::int64_t>();
        EXPECT_EQ(site::live_files::liveListCode(now)["code"], code);
        // Dumped JSON is never an empty string, so an empty one means the first round, which has
        // nothing to compare with.
        if (!previousList.empty()) {
            SCOPED_TRACE(now);
            // Comparing the two truth values checks both directions: no change without a new code,
            // and no new code without a change. A client may therefore skip the list while the
            // code stays the same.
            EXPECT_EQ(list != previousList, code != previousCode);
            EXPECT_GE(code, previousCode);
            changes += code != previousCode;
        }
        previousList = list;
        previousCode = code;
    }
    // Every minute of play of a covered match moves it.
    EXPECT_GT(changes, 300);
}

TEST(LiveDayTest, EachMatchCodeMovesExactlyWhenItsFileChanges) {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        SCOPED_TRACE(match.id);
        ordered_json previous;
        std::int64_t previousCode = 0;
        // From two minutes before the kick-off to 130 minutes after it, covering the change from
        // not begun to finished, in steps short enough to see each minute three times.
        for (std::time_t now = match.kickoff() - 120; now < match.kickoff() + 130 * 60; now += 20) {
            auto file = site::live_files::matchFile(match, now);
            const auto code = site::live_files::matchCodeFile(match, now)["code"].get<std::int64_t>();
            // The match file holds the code as text, while the code file holds it as a number.
            EXPECT_EQ(file["code"], std::to_string(code));
            // The code has to go before the comparison; otherwise a moved code would itself make
            // the files differ and the check below would prove less.
            file.erase("code");
            if (!previous.is_null()) {
                EXPECT_EQ(file != previous, code != previousCode);
            }
            previous = std::move(file);
            previousCode = code;
        }
        // At 130 minutes matches of both sports are over; a basketball match must also have a
        // winner by then.
        const auto final = site::stateAt(match, match.kickoff() + 130 * 60);
        EXPECT_TRUE(final.finished);
        EXPECT_EQ(final.period, "完场");
        if (match.sport == site::Sport::Basketball) {
            EXPECT_NE(final.home, final.visit);
        }
    }
}

TEST(LiveDayTest, AMatchStartsScoresAndFinishesAsTheClockRuns) {
    // The vector is kept in a variable because the iterator found below points into it.
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    ASSERT_EQ(matches.size(), 8u);
    const auto football = std::find_if(matches.begin(), matches.end(), [](const auto& match) {
        return match.sport == site::Sport::Football && match.onLiveFeed;
    });
    ASSERT_NE(football, matches.end());
    const std::time_t kickoff = football->kickoff();
    // Minutes are counted from the kick-off, with the break included. Minute 44 is the 45th of
    // play, the second half opens at 60 with 46', and 104 therefore shows 104 - 14 = 90'. At 105
    // the match is over.
    const struct {
        int minute;
        const char* period;
        bool begun;
        bool finished;
    } cases[] = {
        {-1, "", false, false},        {0, "上半场 1'", true, false}, {44, "上半场 45'", true, false},
        {50, "中场休息", true, false}, {60, "下半场 46'", true, false}, {104, "下半场 90'", true, false},
        {105, "完场", true, true},     {300, "完场", true, true},
    };
    // The cases run forward in time, so the total of goals may stay or rise from one to the next
    // but never fall.
    int lastGoals = 0;
    for (const auto& step : cases) {
        SCOPED_TRACE(step.minute);
        const auto state = site::stateAt(*football, kickoff + step.minute * 60);
        EXPECT_EQ(state.period, step.period);
        EXPECT_EQ(state.begun, step.begun);
        EXPECT_EQ(state.finished, step.finished);
        EXPECT_GE(state.home + state.visit, lastGoals);
        lastGoals = state.home + state.visit;
    }
    // On the live list from an hour before to half an hour after; the uncovered league never.
    EXPECT_FALSE(site::isOnLiveList(*football, kickoff - 3601));
    // The first second of the hour before the kick-off counts as on the list. At the other end the
    // match finishes at 105 minutes and stays 30 more, so 134 is still on and 135 is off.
    EXPECT_TRUE(site::isOnLiveList(*football, kickoff - 3600));
    EXPECT_TRUE(site::isOnLiveList(*football, kickoff + 134 * 60));
    EXPECT_FALSE(site::isOnLiveList(*football, kickoff + 135 * 60));
    for (const auto& match : matches) {
        if (!match.onLiveFeed) {
            EXPECT_FALSE(site::isOnLiveList(match, match.kickoff() + 60));
        }
    }
}

TEST(LiveDayTest, DaysFollowTheCalendarAcrossADaylightSavingChange) {
    // The zone must be set before any day is made, since the conversions to local time depend on
    // it. In New York clocks go forward on 8 March 2026, so that day has only 23 hours.
    const qvtest::ScopedTimeZone zone("America/New_York");
    site::SiteDay day;
    ASSERT_TRUE(site::SiteDay::parse("2026-03-08", day));
    EXPECT_EQ(day.plus(1).text(), "2026-03-09");
    EXPECT_EQ(day.plus(-8).text(), "2026-02-28");
    EXPECT_EQ(day.chineseText(), "3月8日 星期日");
    for (const auto& match : site::matchesOfDay(day)) {
        std::tm parts{};
        const std::time_t kickoff = match.kickoff();
        localtime_r(&kickoff, &parts);
        // Kick-offs are wall-clock times. Counting seconds from midnight would show a 19:30 match
        // at 20:30 on this day.
        EXPECT_EQ(parts.tm_hour * 60 + parts.tm_min, match.kickoffMinute);
        EXPECT_EQ(site::SiteDay::containing(kickoff), day);
    }
    // A date must exist in the calendar, and month and day must have two digits each.
    EXPECT_FALSE(site::SiteDay::parse("2026-02-30", day));
    EXPECT_FALSE(site::SiteDay::parse("2026-2-3", day));
}

// Starts no site itself: each test makes a process with its own clock options and hands it to
// route before loading by host name. Clearing the two variables after each test keeps later tests
// in this program from being sent to a site that has stopped.
class LiveDaySiteTest : public ::testing::Test {
protected:
    void route(const qvtest::SampleSiteProcess& site) {
        for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
    }
    static ordered_json loadJson(const std::string& url) {
        const auto result = qvtest::load(url);
        EXPECT_FALSE(result.error) << url;
        EXPECT_EQ(result.response.statusCode, 200) << url;
        return ordered_json::parse(result.data, nullptr, false);
    }
    // Leaves the load's error unchecked, since it is used where a 404 or 503 is the expected
    // answer.
    static int statusOf(const std::string& url) { return qvtest::load(url).response.statusCode; }
    // The plain listener's port, from the env file's connect-to entries.
    static int httpPort(const qvtest::SampleSiteProcess& site) {
        const std::string entries = site.environment().at("QUORVEX_CONNECT_TO");
        // Moves past the first entry for port 80 to the digits behind it; atoi stops at the first
        // character that is not a digit, so the entries that follow do no harm.
        const auto start = entries.find(":80:127.0.0.1:") + std::string(":80:127.0.0.1:").size();
        return std::atoi(entries.c_str() + start);
    }
};

TEST_F(LiveDaySiteTest, TheFilesFollowTheSiteClockSetByOptions) {
    // Must be the same time as the --start option below, because whole files are compared with
    // ones computed for this moment.
    const std::time_t siteNow = todayAt(19, 40);
    const site::SiteDay today = site::SiteDay::containing(siteNow);
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:40", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    const std::string score = "http://bifen.qv.quorvex.test/json/";
    const std::string main = "http://www.qv.quorvex.test/json/";

    const auto code = loadJson(score + "list_code.htm?key=1");
    EXPECT_EQ(code, site::live_files::liveListCode(siteNow));
    const auto list = loadJson(score + "list.htm?key=1");
    EXPECT_EQ(list, site::live_files::liveList(siteNow));
    EXPECT_EQ(list["code"], code["code"]);
    // 19:40: the 19:30 match runs, the 20:00 one is about to begin.
    ASSERT_EQ(list["list"].size(), 2u);
    // Ten minutes after the 19:30 kick-off the eleventh minute is being played.
    EXPECT_EQ(list["list"][0]["period_cn"], "上半场 11'");
    EXPECT_EQ(list["list"][1]["period_cn"], "未开始");

    const auto first = loadJson(main + "quorvex/saishi.htm?key=20261214194000");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]["formatDate"], today.text());
    EXPECT_EQ(first[2]["formatDate"], today.plus(2).text());
    EXPECT_EQ(first, site::live_files::scheduleFirstPage(siteNow));
    // The second file goes on where the first ends: days 0 to 2 there, days 3 and 4 here.
    const auto more = loadJson(main + "quorvex/saishi2.htm?key=1");
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0]["formatDate"], today.plus(3).text());

    const auto record = loadJson(main + "record/" + today.text() + ".htm");
    EXPECT_EQ(record, site::live_files::finishedRecord(today, siteNow));
    EXPECT_EQ(record["list"].size(), 5u);  // the matches up to 17:00 are over
    // Three days back all eight matches of the day are over, whatever the site's clock says today.
    EXPECT_EQ(loadJson(main + "record/" + today.plus(-3).text() + ".htm")["list"].size(), 8u);
    EXPECT_EQ(loadJson(score + today.text() + "/list.htm"), site::live_files::finishedScores(today, siteNow));
    // Cuts the date into folders: 2026-03-08 becomes 2026/03/08.
    const std::string newsPath = today.text().substr(0, 4) + "/" + today.text().substr(5, 2) + "/" + today.text().substr(8);
    EXPECT_EQ(loadJson(main + "news/gather/" + newsPath + ".htm"), site::live_files::newsDay(today, siteNow));
    EXPECT_EQ(loadJson("http://m.qv.quorvex.test/json/news/gather/" + newsPath + "_news.htm").size(), 4u);
    EXPECT_EQ(statusOf(main + "record/2026-13-01.htm"), 404);

    // Every scheduled match has its item file, which its inside page opens with.
    const auto& entry = first[0]["list"][0];
    const auto item = loadJson("http://www.qv.quorvex.test/m/ios/json" + entry["url"].get<std::string>());
    EXPECT_EQ(item["match_id"], entry["id"]);
    // Its comment room's key is plain text, as comment file names must be.
    const bool basketball = entry["url"].get<std::string>().find("/nba/") != std::string::npos;
    EXPECT_EQ(item["filename"], std::string(basketball ? "quorvex-nba-" : "quorvex-") + today.compactText() + "-" +
                                    item["match_id"].get<std::string>());
    EXPECT_EQ(item["title"], entry["home_team"].get<std::string>() + " vs " + entry["visit_team"].get<std::string>());
    EXPECT_EQ(statusOf("http://www.qv.quorvex.test/m/ios/json/quorvex/" + today.compactText() + "/1.htm"), 404);
    // A basketball item lies under "/quorvex/nba/", which tells the client the sport; each item
    // only under its own folder.
    for (const auto& match : site::matchesOfDay(today)) {
        const bool basketball = match.sport == site::Sport::Basketball;
        const std::string tail = today.compactText() + "/" + std::to_string(match.id) + ".htm";
        EXPECT_EQ(match.itemPath(), (basketball ? "/quorvex/nba/" : "/quorvex/") + tail);
        EXPECT_EQ(statusOf("http://www.qv.quorvex.test/m/ios/json" + match.itemPath()), 200) << match.itemPath();
        // The same match asked for under the other sport's folder must not be found, or the path
        // would no longer tell the sport.
        EXPECT_EQ(statusOf("http://www.qv.quorvex.test/m/ios/json" + std::string(basketball ? "/quorvex/" : "/quorvex/nba/") + tail), 404);
    }
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(LiveDaySiteTest, LaterInTheDayTheCodeHasMovedAndFinishedMatchesHaveLeftTheList) {
    qvtest::SampleSiteProcess later(QV_SAMPLE_SITE_PATH, {"--start", "21:50", "--speed", "0"});
    ASSERT_TRUE(later.ready()) << later.errors();
    route(later);
    const auto list = loadJson("http://bifen.qv.quorvex.test/json/list.htm");
    // The code for 19:40 is computed directly, so a second site process is not needed for the
    // comparison.
    EXPECT_GT(list["code"].get<std::int64_t>(), site::liveListChangeCode(todayAt(19, 40)));
    EXPECT_EQ(list, site::live_files::liveList(todayAt(21, 50)));
    for (const auto& entry : list["list"]) EXPECT_NE(entry["time"], "17:00");
    EXPECT_EQ(later.stop(), 0);
}

TEST_F(LiveDaySiteTest, SomeMatchFilesAnswer404AndOneFailsOnce) {
    const site::SiteDay today = site::SiteDay::containing(std::time(nullptr));
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "22:00", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    route(site);
    const std::string base = "http://bifen.qv.quorvex.test/json/" + today.text() + "/";
    int missing = 0;
    int failing = 0;
    for (const auto& match : site::matchesOfDay(today)) {
        const std::string id = std::to_string(match.id);
        SCOPED_TRACE(id);
        switch (match.file) {
            case site::MatchFileKind::Missing:
                ++missing;
                EXPECT_EQ(statusOf(base + id + ".htm?key=1"), 404);
                EXPECT_EQ(statusOf(base + id + "_code.htm?key=1"), 404);
                break;
            case site::MatchFileKind::FailsOnce:
                ++failing;
                // This has to be the first request for the file, as only that one fails. The next
                // uses another key and succeeds, so the failure is not counted for each key
                // separately.
                EXPECT_EQ(statusOf(base + id + ".htm?key=1"), 503);
                EXPECT_EQ(loadJson(base + id + ".htm?key=2"), site::live_files::matchFile(match, todayAt(22, 0)));
                EXPECT_EQ(statusOf(base + id + ".htm?key=3"), 200);
                break;
            case site::MatchFileKind::Served:
                EXPECT_EQ(loadJson(base + id + "_code.htm"), site::live_files::matchCodeFile(match, todayAt(22, 0)));
                EXPECT_EQ(loadJson(base + id + ".htm")["period_cn"], site::stateAt(match, todayAt(22, 0)).period);
                break;
        }
    }
    // These totals keep the switch honest: without them a day with no missing or failing file
    // would pass unnoticed.
    EXPECT_GE(missing, 2);
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(statusOf(base + "99.htm"), 404);
    EXPECT_EQ(statusOf("http://bifen.qv.quorvex.test/json/2026-02-30/1.htm"), 404);
    EXPECT_EQ(site.stop(), 0);
}

TEST_F(LiveDaySiteTest, RepliesAreGzipCompressedWhenTheClientAcceptsIt) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:40", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    httplib::Client client("127.0.0.1", httpPort(site));
    // Keeps the body as it was sent, so the two bytes that open every gzip stream can be checked
    // below.
    client.set_decompress(false);
    const httplib::Headers score = {{"Host", "bifen.qv.quorvex.test"}, {"Accept-Encoding", "gzip, br"}};
    const auto packed = client.Get("/json/list.htm", score);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(packed->get_header_value_count("Content-Type"), 1u);
    ASSERT_GE(packed->body.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed->body[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed->body[1]), 0x8b);

    const auto plain = client.Get("/json/list.htm", {{"Host", "bifen.qv.quorvex.test"}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Content-Encoding"));
    EXPECT_EQ(ordered_json::parse(plain->body), site::live_files::liveList(todayAt(19, 40)));
    // A quality of 0 means the coding is not acceptable, so finding the word gzip in the header is
    // not enough to compress.
    const auto refused = client.Get("/json/list.htm", {{"Host", "bifen.qv.quorvex.test"}, {"Accept-Encoding", "gzip;q=0"}});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->has_header("Content-Encoding"));
    // Content files too, but not pictures.
    const auto file = client.Get("/json/hot/24hours.htm", {{"Host", "www.qv.quorvex.test"}, {"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->get_header_value("Content-Encoding"), "gzip");
    const auto picture =
        client.Get("/activities/fan-day.png", {{"Host", "img.qvcdn.quorvex.test"}, {"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_FALSE(picture->has_header("Content-Encoding"));

    // The client's own loading accepts the coding and reads the same list.
    route(site);
    // Route is needed only now: the httplib client above connects to the listener's port itself
    // and names the site in the Host header.
    EXPECT_EQ(loadJson("http://bifen.qv.quorvex.test/json/list.htm"), site::live_files::liveList(todayAt(19, 40)));
    EXPECT_EQ(site.stop(), 0);
}

// The cases are an hour past 23, an hour with one digit, a negative speed and a speed that is no
// number. The message must name the option at fault, which is the first argument of each pair.
TEST(LiveDayOptionsTest, ABadClockOptionExitsOneWithAMessage) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--start", "24:00"}, {"--start", "7:30"}, {"--speed", "-1"}, {"--speed", "fast"}}) {
        const auto run = qvtest::runProgram(QV_SAMPLE_SITE_PATH, arguments);
        ASSERT_TRUE(run.status);
        EXPECT_EQ(*run.status, 1) << arguments[1];
        EXPECT_NE(run.errors.find(arguments[0]), std::string::npos) << run.errors;
    }
}

}  // namespace
