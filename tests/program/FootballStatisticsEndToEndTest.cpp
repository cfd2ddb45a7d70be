// The football statistics and line-up of a running match as a user meets them: from the "全部"
// page the match opens, its "数据" tab shows the timeline with both teams and the events with
// their minutes, and a later event comes without a tap; the "首发" tab shows the pitch with the
// teams, formations, coaches and substitutes, and a player on the pitch opens his page in the
// in-app browser.

#include "tests/program/EndToEnd.h"

#include "FootballDataFiles.h"
#include "LiveDay.h"
#include "core/StringExtensions.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <string>

namespace {

// Today's match of 江东流星 at 19:30.
site::PlannedMatch footballEveningMatch() {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        if (match.league == "银河超级联赛" && match.kickoffMinute == 19 * 60 + 30) return match;
    }
    ADD_FAILURE() << "no evening match of 银河超级联赛";
    return {};
}


TEST(FootballStatisticsEndToEndTest, TheStatisticsAndLineUpTabsFollowTheMatchAndOpenAPlayer) {
    // The site's clock stands in the match's first half until the test moves it on past the
    // yellow card, which a later poll brings without a tap.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "19:57", "--speed", "0", "--jump", "20:10"});
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("football-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto match = footballEveningMatch();
    const std::string team = match.home;
    // A home starter whose name no visiting player shares, so that a tap on it finds him.
    const auto hostPlayers = site::football_data::playerNames(match.home);
    const auto visitPlayers = site::football_data::playerNames(match.visit);
    std::string starter;
    for (std::size_t i = 0; i < 11 && starter.empty(); ++i) {
        if (std::find(visitPlayers.begin(), visitPlayers.end(), hostPlayers[i]) == visitPlayers.end()) starter = hostPlayers[i];
    }
    ASSERT_FALSE(starter.empty());
    // The first substitute of the visitors, on the list's first bench row.
    const std::string substitute = visitPlayers.at(11);
    const auto statistics = qvtest::appHome() / "football-statistics.txt";
    const auto later = qvtest::appHome() / "football-later.txt";
    const auto lineUp = qvtest::appHome() / "football-line-up.txt";
    const auto bench = qvtest::appHome() / "football-bench.txt";
    const auto program = e2e::startScript(
        site, home, "football-script.txt",
        // The "全部" page begins with today: the team's topmost row is today's match.
        e2e::tapRowOf(team) + e2e::waitFor({"评论"}) + e2e::tapAwayMatchGuide() + "tap \"数据\"\n" +
            e2e::waitFor({"时间轴", "比赛统计", "射门"}) + "dump " + statistics.string() + "\n" +
            e2e::waitFor({site::football_data::cardEventText(match)}) + "dump " + later.string() + "\ntap \"首发\"\n" +
            e2e::waitFor({team + "（主）", "4-4-2", starter}) + "dump " + lineUp.string() + "\ntap " +
            e2e::quoted(starter) + "\n" + e2e::waitFor({team + " · 银河超级联赛"}) + "key back\n" +
            // The rest of the pitch and the list under it come up from under the barrage band,
            // dragged once the pitch is back and at rest.
            e2e::waitFor({starter}) + "waitstill " + std::to_string(e2e::kScreenSeconds) +
            "\ndrag 187.5 500 187.5 60 1\n" + e2e::waitFor({match.visit + "（客）", "4-3-3", substitute}) + "dump " +
            bench.string() + "\nwait 120\n",
        // The program's clock agrees with the site's on what has begun.
        {"--clock", "19:57"});
    ASSERT_TRUE(e2e::writtenWhileRunning(*program, statistics)) << program->errors();
    site.jumpClock();
    const bool dumped = e2e::writtenWhileRunning(*program, bench);
    const auto playerPage = [](const std::vector<std::string>& log) {
        for (const auto& line : log) {
            if (line.find("/html/mobile/player.html") != std::string::npos) return true;
        }
        return false;
    };
    const bool opened = site.waitForLog(playerPage, e2e::kScreenSeconds);
    const auto stopped = program->stop(SIGTERM);
    ASSERT_TRUE(dumped) << program->errors();
    EXPECT_EQ(stopped, 1) << "ended by the test\n" << program->errors();

    const std::string shown = qvtest::readTextFile(statistics);
    for (const auto& text : {std::string("时间轴"), std::string("比赛统计"), match.home, match.visit}) {
        EXPECT_NE(shown.find(e2e::quoted(text)), std::string::npos) << text << "\n" << shown;
    }
    const std::string card = e2e::quoted(std::to_string(site::football_data::cardMinute()) + "′");
    EXPECT_NE(qvtest::readTextFile(later).find(card), std::string::npos) << card;

    const std::string pitch = qvtest::readTextFile(lineUp) + qvtest::readTextFile(bench);
    for (const auto& text : {starter, std::string("4-3-3"), substitute}) {
        EXPECT_NE(pitch.find(e2e::quoted(text)), std::string::npos) << text << "\n" << pitch;
    }

    ASSERT_TRUE(opened);
    for (const auto& line : site.logLines()) {
        if (line.find("/html/mobile/player.html") == std::string::npos) continue;
        const auto entry = fnd::Json::parse(line);
        EXPECT_EQ(entry.value("host", ""), "data.qv.quorvex.test");
        const std::string query = entry.value("query", "");
        for (const std::string& expected :
             {"match=" + stringByURLEncode("银河超级联赛"), "team=" + stringByURLEncode(team), "player=" + stringByURLEncode(starter)}) {
            EXPECT_NE(query.find(expected), std::string::npos) << expected << " in " << query;
        }
    }
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
