// The sample site's basketball statistics files: they follow the live day's clock, their codes
// move only with their content, the periods add up to the score, and the files answer over HTTP.

#include "LiveDay.h"
#include "MatchDataFiles.h"

#include "tests/support/SampleSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <set>

namespace {

using nlohmann::ordered_json;
namespace match_data = site::match_data;

// Each name here is passed as the kind argument and also keys the maps below. A name added here
// must have a file at each sampled minute from kickoff to minute 80, or the first test stops.
const char* const kKinds[] = {"bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt"};

// Returns a copy of the day's first basketball match at 20:00, which is kickoffMinute 1200. If
// there is none, the failure is recorded without stopping the test, and the caller goes on with a
// default-constructed match.
site::PlannedMatch eveningBasketball(const site::SiteDay& day) {
    for (const auto& match : site::matchesOfDay(day)) {
        if (match.sport == site::Sport::Basketball && match.kickoffMinute == 20 * 60) return match;
    }
    ADD_FAILURE() << "no basketball match at 20:00";
    return {};
}

// Period scores arrive as strings, so each is converted before adding: "20" and "15" give 35. An
// empty list gives 0, while a JSON number or a non-numeric string throws and fails the test.
int sumOf(const ordered_json& scores) {
    int sum = 0;
    for (const auto& score : scores) sum += std::stoi(score.get<std::string>());
    return sum;
}

TEST(MatchDataSiteTest, FilesFollowTheMatchAndCodesMoveWithTheirContent) {
    const auto day = site::SiteDay::containing(std::time(nullptr));
    const auto match = eveningBasketball(day);
    const auto kickoff = match.kickoff();
    for (const char* kind : kKinds) {
        // A minute before kickoff there is no file at all, and code 0 stands for that.
        EXPECT_EQ(match_data::kindCode(match, kind, kickoff - 60), 0) << kind;
        EXPECT_FALSE(match_data::kindFile(match, kind, kickoff - 60)) << kind;
    }
    // last keeps the previous minute's code and data per kind for the comparison below; codes
    // gathers the distinct codes for the counts after the loop.
    std::map<std::string, std::pair<std::int64_t, ordered_json>> last;
    std::map<std::string, std::set<std::int64_t>> codes;
    for (std::int64_t minute = 0; minute <= 80; ++minute) {
        // Samples fall in the middle of each minute, clear of the boundary: minute 0 is 30 seconds
        // after kickoff.
        const std::time_t now = kickoff + minute * 60 + 30;
        for (const char* kind : kKinds) {
            const auto file = match_data::kindFile(match, kind, now);
            // This has to be fatal, since the lines below dereference file.
            ASSERT_TRUE(file) << kind << minute;
            const auto code = match_data::kindCode(match, kind, now);
            EXPECT_EQ((*file)["code"], code);
            codes[kind].insert(code);
            const auto found = last.find(kind);
            // Minute 0 has no predecessor, so comparing starts at minute 1. Equating the two
            // booleans catches both faults: a new code over the same data, and new data under an
            // old code.
            if (found != last.end()) {
                // A code moves exactly when the content does.
                EXPECT_EQ(found->second.first == code, found->second.second == (*file)["data"]) << kind << " " << minute;
            }
            // Stored only after the comparison, so each minute is checked against the one just
            // before it.
            last[kind] = {code, (*file)["data"]};
        }
        const auto bifen = (*match_data::kindFile(match, "bifen", now))["data"];
        // Capped at 67, the minute from which status must be 3. At minute 80 the file is still
        // compared with the score of minute 67.
        const auto state = site::stateAtMinute(match, std::min<std::int64_t>(minute, 67));
        EXPECT_EQ(bifen["Score1"], std::to_string(state.home)) << minute;
        EXPECT_EQ(sumOf(bifen["team1_scores"]), state.home) << minute;
        EXPECT_EQ(sumOf(bifen["team2_scores"]), state.visit) << minute;
        EXPECT_EQ(bifen["status"], minute >= 67 ? 3 : 2) << minute;
    }
    // A handful of snapshots for the kinds other than the score.
    EXPECT_GE(codes["player"].size(), 5u);
    // The 81 samples may give no more than 12 codes, so the player file has to stay unchanged for
    // minutes at a time.
    EXPECT_LE(codes["player"].size(), 12u);
    // A substitute comes on: the host's box score grows by one.
    const auto early = (*match_data::kindFile(match, "player", kickoff + 10 * 60))["data"]["host"]["on"];
    const auto late = (*match_data::kindFile(match, "player", kickoff + 60 * 60))["data"]["host"]["on"];
    EXPECT_EQ(late.size(), early.size() + 1);
    const auto court = (*match_data::kindFile(match, "roster_oncourt", kickoff + 60 * 60))["data"];
    // The two sides come in different shapes, an object for the host and an array for the guest.
    // size() counts the entries of either, five a side.
    EXPECT_TRUE(court["host"].is_object());
    EXPECT_TRUE(court["guest"].is_array());
    EXPECT_EQ(court["host"].size(), 5u);
    EXPECT_EQ(court["guest"].size(), 5u);
}

// The plain listener's port, from the env file's connect-to entries.
int httpPortOf(const qvtest::SampleSiteProcess& site) {
    const std::string entries = site.environment().at("QUORVEX_CONNECT_TO");
    const auto start = entries.find(":80:127.0.0.1:") + std::string(":80:127.0.0.1:").size();
    return std::atoi(entries.c_str() + start);
}

TEST(MatchDataSiteTest, TheSiteServesTheDayFileTheKindsAndThePlayerPage) {
    // Speed 0 holds the site's clock at 20:30, half an hour into the 20:00 match, so its player
    // file exists whatever the real time is.
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, {"--start", "20:30", "--speed", "0"});
    ASSERT_TRUE(site.ready()) << site.errors();
    httplib::Client client("127.0.0.1", httpPortOf(site));
    // The client connects to loopback directly, so the Host header is what names the virtual host.
    const httplib::Headers host{{"Host", "match.qv.quorvex.test"}};
    const auto day = site::SiteDay::containing(std::time(nullptr));
    const auto match = eveningBasketball(day);
    const auto list = client.Get("/dc/matchs/data/" + day.text() + ".htm?key=1", host);
    ASSERT_TRUE(list && list->status == 200);
    const auto entries = ordered_json::parse(list->body);
    ASSERT_EQ(entries.size(), 4u);
    bool listed = false;
    // Ids are strings in the list. The flag stays true once one entry matches both id and home
    // team.
    for (const auto& entry : entries) listed |= entry["id"] == std::to_string(match.id) && entry["team_a"] == match.home;
    EXPECT_TRUE(listed);
    const std::string base = "/dc/matchs/data/" + day.text() + "/";
    const auto code = client.Get(base + "player_" + std::to_string(match.id) + "_code.htm?key=1", host);
    ASSERT_TRUE(code && code->status == 200);
    const auto data = client.Get(base + "player_" + std::to_string(match.id) + ".htm?key=1", host);
    ASSERT_TRUE(data && data->status == 200);
    // The code file's body is the bare number as text, so the number inside the data file is
    // turned into text to compare.
    EXPECT_EQ(std::to_string(ordered_json::parse(data->body)["code"].get<std::int64_t>()), code->body);
    // An unknown match under a known kind and an unknown kind for a known match are both refused.
    EXPECT_EQ(client.Get(base + "player_1.htm", host)->status, 404);
    EXPECT_EQ(client.Get(base + "shots_" + std::to_string(match.id) + ".htm", host)->status, 404);
    // The query values have to be percent-decoded and then HTML-escaped: %3Cx%3E becomes <x> and
    // must appear as &lt;x&gt;, and a%26b becomes a&b and must appear as a&amp;b.
    const auto page = client.Get("/m_basketball/player.html?match=%E6%98%9F&team=a%26b&player=%3Cx%3E",
                                 httplib::Headers{{"Host", "data.qv.quorvex.test"}});
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_NE(page->body.find("<h1>&lt;x&gt;</h1>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("a&amp;b"), std::string::npos);
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace
