// The basketball statistics of a running match as a user meets them: from the schedule the
// match's page opens, its "数据" tab shows the score by period and the box scores, follows the
// live day without a tap, and a player's name opens his page in the in-app browser.

#include "tests/program/EndToEnd.h"

#include "LiveDay.h"
#include "MatchDataFiles.h"
#include "core/StringExtensions.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <map>
#include <vector>
#include <string>

namespace {

std::vector<std::string> logLinesWith(const std::vector<std::string>& log, const std::string& part) {
    std::vector<std::string> lines;
    for (const auto& line : log) {
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The live day's basketball match of 星河联赛 at 20:00, an important match every day.
site::PlannedMatch eveningMatch() {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        if (match.league == "星河联赛" && match.kickoffMinute == 20 * 60) return match;
    }
    ADD_FAILURE() << "no evening match of 星河联赛";
    return {};
}

// The score a begun match's row shows at `minuteOfDay` of the site's clock (" 27 - 30 "); "" before
// its start.
std::string rowScoreAt(const site::PlannedMatch& match, int minuteOfDay) {
    const auto state = site::stateAtMinute(match, minuteOfDay - match.kickoffMinute);
    if (!state.begun) return "";
    return " " + std::to_string(state.home) + " - " + std::to_string(state.visit) + " ";
}

// The day's first match, at the top of the "全部" page.
site::PlannedMatch firstMatch() {
    auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto& a, const auto& b) { return a.kickoffMinute < b.kickoffMinute; });
    return matches.front();
}

TEST(BasketballStatisticsEndToEndTest, TheStatisticsTabFollowsTheMatchAndOpensAPlayer) {
    // The site's clock stands in the match's second quarter until the test moves it on to the
    // third, where the last substitute has come on: a later poll brings him without a tap. The
    // configuration asks for a poll every second.
    auto arguments = e2e::overlay("match-data-every-second");
    arguments.insert(arguments.end(), {"--start", "20:20", "--speed", "0", "--jump", "20:49"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("statistics-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto match = eveningMatch();
    const auto hostPlayers = site::match_data::playerNames(match, true);
    const std::string starter = hostPlayers.front();
    const std::string substitute = hostPlayers.back();
    const auto first = qvtest::appHome() / "statistics-first.txt";
    const auto later = qvtest::appHome() / "statistics-later.txt";
    // The evening match is the last of today on the "全部" page: a drag brings it up from under
    // the tab bar, and its score, which no other row of the day shows, is the row to tap (a team
    // can have rows on other days below it). The page's first-run guide goes with a tap half a
    // second after its tab titles show.
    constexpr int kSiteMinute = 20 * 60 + 20;
    const std::string score = rowScoreAt(match, kSiteMinute);
    ASSERT_FALSE(score.empty());
    for (const auto& other : site::matchesOfDay(match.day)) {
        ASSERT_TRUE(other.id == match.id || rowScoreAt(other, kSiteMinute) != score) << "two rows show" << score;
    }
    const std::string toRow = e2e::scheduleReady() + e2e::waitFor({firstMatch().home}) +
                              "drag 187.5 500 187.5 300 0.5\nwaitstill 30\n" + e2e::waitFor({match.home, score});
    const auto program = e2e::startScript(
        site, home, "statistics-script.txt",
        toRow + "tap " + e2e::quoted(score) + "\n" + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() + "tap \"数据\"\n" +
            e2e::waitFor({"比赛统计", "全场", "总计"}) + "dump " + first.string() + "\n" + e2e::waitFor({substitute}) +
            "dump " + later.string() + "\ntap " + fnd::Json(starter).dump() + "\nwait 120\n");
    const std::string id = std::to_string(match.id);
    const auto rosterAsked = [&](const std::vector<std::string>& log, const char* suffix) {
        return logLinesWith(log, "/roster_oncourt_" + id + suffix).size();
    };
    ASSERT_TRUE(e2e::writtenWhileRunning(*program, first)) << program->errors();
    // A poll after the players' file came found their code unchanged: then the clock moves on.
    ASSERT_TRUE(site.waitForLog([&](const auto& log) {
        const auto files = rosterAsked(log, ".htm");
        return files >= 1 && rosterAsked(log, "_code.htm") > files;
    }));
    site.jumpClock();
    ASSERT_TRUE(e2e::writtenWhileRunning(*program, later)) << program->errors();
    const auto playerPage = [](const std::vector<std::string>& log) {
        return !logLinesWith(log, "/m_basketball/player.html").empty();
    };
    const bool opened = site.waitForLog(playerPage, e2e::kScreenSeconds);
    // The players on court come again once their moved code is seen, in the same poll; the test
    // ends once a later poll found that code unchanged and two whole walks were asked (however
    // many ticks the machine's load lets fit in the time). The code was asked twice more than the
    // file: a walk whose code was asked may still be on its way to the file, the other found the
    // code unchanged. (Walks still under way when the test stops the program may ask for the file
    // after this, so the counts at the end are not compared.)
    EXPECT_TRUE(site.waitForLog([&](const auto& log) {
        const auto files = rosterAsked(log, ".htm");
        return files >= 2 && rosterAsked(log, "_code.htm") >= files + 2 &&
               logLinesWith(log, "/stats_team_" + id + "_code.htm").size() >= 2;
    }));
    EXPECT_EQ(program->stop(SIGTERM), 1) << "ended by the test\n" << program->errors();

    const std::string shown = qvtest::readTextFile(first);
    for (const std::string text : {"比赛统计", "球队", "第1节", "第2节", "第3节", "第4节", "全场", "总计", "球员"}) {
        EXPECT_NE(shown.find("\"" + text + "\""), std::string::npos) << text << "\n" << shown;
    }
    for (const auto& team : {match.home, match.visit}) {
        EXPECT_NE(shown.find("\"" + team + "\""), std::string::npos) << team;
    }
    EXPECT_NE(shown.find("\"" + starter + "\""), std::string::npos) << shown;
    EXPECT_NE(qvtest::readTextFile(later).find("\"" + substitute + "\""), std::string::npos);

    // Every tick asks the six change codes; data files only come for kinds whose code moved.
    const auto log = site.logLines();
    std::map<std::string, std::size_t> codes;
    std::map<std::string, std::size_t> files;
    for (const char* kind : {"bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt"}) {
        codes[kind] = logLinesWith(log, std::string("/") + kind + "_" + id + "_code.htm").size();
        files[kind] = logLinesWith(log, std::string("/") + kind + "_" + id + ".htm").size();
        EXPECT_LE(files[kind], codes[kind]) << kind;
    }
    // A tick walks the kinds in this order, each code asked once the one before it is answered;
    // on a loaded machine walks overlap, so at the stop several may be part way.
    const std::vector<std::string> walk = {"bifen", "player", "score_team", "roster_oncourt", "score_rank", "stats_team"};
    for (std::size_t step = 1; step < walk.size(); ++step)
        EXPECT_LE(codes[walk[step]], codes[walk[step - 1]]) << walk[step] << " after " << walk[step - 1];
    EXPECT_GE(codes["stats_team"], 2u) << "two whole walks";
    // The players on court changed once while the page was open: their file came again after the
    // change. (A tick starts a walk every second whether the last has ended or not: on a loaded
    // machine a second walk can see the moved code before the first walk's file is stored, and
    // ask for it too.)
    EXPECT_GE(files["roster_oncourt"], 2u);

    ASSERT_TRUE(opened);
    const auto request = logLinesWith(log, "/m_basketball/player.html").front();
    const auto entry = fnd::Json::parse(request);
    EXPECT_EQ(entry.value("host", ""), "data.qv.quorvex.test");
    const std::string query = entry.value("query", "");
    for (const std::string& expected : {"match=" + stringByURLEncode("星河联赛"), "team=" + stringByURLEncode(match.home),
                                       "player=" + stringByURLEncode(starter), std::string("hidenav=true"),
                                       std::string("backbtn=false")}) {
        EXPECT_NE(query.find(expected), std::string::npos) << expected << " in " << query;
    }
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
