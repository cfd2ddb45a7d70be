// The match-data host's requests: the lookup of a match id in the day file, change codes, and
// the paths with their cache-breaking key.

#include "core/AppConfig.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/date/Date.h"
#include "stats/FootballHttpHelper.h"
#include "stats/MatchDataPaths.h"
#include "tests/stats/MatchDataServer.h"

#include <gtest/gtest.h>

namespace {

using statstest::kDay;
using statstest::MatchDataServer;

// Whether an answer came is kept apart from the id, because an answer without an id is a valid
// outcome: no match was found.
struct Lookup {
    bool answered = false;
    std::optional<std::string> id;
};

Lookup lookUp(const std::string& host, const std::string& visit, const std::optional<std::string>& known = std::nullopt) {
    // The callback shares ownership of the result. If the wait gives up and this function returns,
    // a late answer still writes to a living object and not to a dead local.
    auto lookup = std::make_shared<Lookup>();
    FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
        kDay, host, visit,
        [lookup](const std::optional<std::string>& id) {
            lookup->answered = true;
            lookup->id = id;
        },
        known);
    qvtest::runUntil([&] { return lookup->answered; });
    return *lookup;
}

TEST(MatchDataRequestsTest, TheMatchIdOfTwoTeamsInTheDayFile) {
    struct Case {
        const char* name;
        std::string dayFile;
        std::string host;
        std::string visit;
        std::optional<std::string> id;
    };
    // Names match as parts of the entry's names and in either order, so 飞鲨 finds 海城飞鲨二队. The last
    // matching entry decides, even when it has no id: {"team_a":"甲乙"} holds both names, follows
    // the entry with id 1, and turns the answer into none. An empty name matches nothing. Number
    // ids are returned as text, entries that are no dictionaries are passed over, and a reply that
    // is no list gives no id.
    const Case cases[] = {
        {"home and visit", R"([{"team_a":"海城飞鲨","team_b":"云岭雪豹","id":"61"}])", "海城飞鲨", "云岭雪豹", "61"},
        {"reversed order", R"([{"team_a":"云岭雪豹","team_b":"海城飞鲨","id":"61"}])", "海城飞鲨", "云岭雪豹", "61"},
        {"a name inside a longer one", R"([{"team_a":"海城飞鲨二队","team_b":"云岭雪豹","id":"62"}])", "飞鲨", "云岭雪豹", "62"},
        {"two matches: the later", R"([{"team_a":"甲","team_b":"乙","id":"1"},{"team_a":"甲","team_b":"乙","id":"2"}])", "甲", "乙", "2"},
        {"a number id", R"([{"team_a":"甲","team_b":"乙","id":7}])", "甲", "乙", "7"},
        {"the last match without id", R"([{"team_a":"甲","team_b":"乙","id":"1"},{"team_a":"甲乙"}])", "甲", "乙", std::nullopt},
        {"only one name", R"([{"team_a":"甲","team_b":"丙","id":"1"}])", "甲", "乙", std::nullopt},
        {"an empty name", R"([{"team_a":"甲","team_b":"乙","id":"1"}])", "", "乙", std::nullopt},
        {"entries that are no dictionaries", R"(["甲乙",[1],{"team_a":"甲","team_b":"乙","id":"3"},7])", "甲", "乙", "3"},
        {"not a list", R"({"team_a":"甲","team_b":"乙","id":"1"})", "甲", "乙", std::nullopt},
        {"not JSON", "甲乙", "甲", "乙", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case gets a server of its own, so the count of 1 below covers that case alone,
        // including those where nothing is found.
        MatchDataServer server;
        server.setFile(MatchDataServer::dayPath(), c.dayFile);
        const auto found = lookUp(c.host, c.visit);
        EXPECT_TRUE(found.answered) << c.name;
        EXPECT_EQ(found.id, c.id) << c.name;
        EXPECT_EQ(server.count(MatchDataServer::dayPath()), 1u) << c.name;
    }
}

TEST(MatchDataRequestsTest, AKnownIdIsAnsweredAtOnceWithoutARequest) {
    MatchDataServer server;
    server.setFile(MatchDataServer::dayPath(), R"([{"team_a":"甲","team_b":"乙","id":"9"}])");
    // An empty text counts as a known id too; only an absent one leads to a request.
    for (const std::string known : {"61", ""}) {
        std::optional<std::string> answer;
        FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
            kDay, "甲", "乙", [&](const std::optional<std::string>& id) { answer = id; }, known);
        EXPECT_EQ(answer, known);  // before the call returned
    }
    // Waiting first gives a request started by mistake the time to arrive before the count is
    // read.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST(MatchDataRequestsTest, TheChangeCodeIsTheLeadingIntegerOfTheReply) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::int64_t code;
    };
    // Reading stops at the first character that is no digit, so "17abc" gives 17; leading blanks
    // and a sign are accepted. Text without a number gives 0. For a failed status the body is not
    // used: "404 not found" would otherwise read as 404.
    const Case cases[] = {{"a number", "17", 200, 17},     {"with more text", "17abc", 200, 17},
                          {"blank and sign", " -3", 200, -3}, {"empty", "", 200, 0},
                          {"no number", "abc", 200, 0},   {"not found", "404 not found", 404, 0}};
    for (const auto& c : cases) {
        MatchDataServer server;
        server.setFile(MatchDataServer::codePath("bifen"), c.body, c.status);
        std::optional<std::int64_t> code;
        FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(kDay, "61", "bifen",
                                                                           [&](std::int64_t value) { code = value; });
        ASSERT_TRUE(qvtest::runUntil([&] { return code.has_value(); })) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
    }
    // A refused connection.
    int port = 0;
    {
        // The server lives only in this block. Once it is gone its port refuses connections, and
        // the domain is pointed there afterwards. The callback still has to come, with 0.
        MatchDataServer gone;
        port = gone.server.port();
    }
    AppConfig::sharedManager().matchDomain = "http://127.0.0.1:" + std::to_string(port);
    std::optional<std::int64_t> code;
    FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(kDay, "61", "bifen",
                                                                       [&](std::int64_t value) { code = value; });
    ASSERT_TRUE(qvtest::runUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, 0);
}

TEST(MatchDataRequestsTest, PathsCarryTheKeyAndTheCommonParameters) {
    MatchDataServer server;
    server.setFile(MatchDataServer::codePath("stats_team"), "3");
    server.setFile(MatchDataServer::dayPath(), "[]");
    bool coded = false;
    FootballHttpHelper::basketballHttpNetworkGetTongjiCodeWithMatchDate(kDay, "61", "stats_team",
                                                                       [&](std::int64_t) { coded = true; });
    bool looked = false;
    FootballHttpHelper::basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(
        kDay, "甲", "乙", [&](const std::optional<std::string>&) { looked = true; }, std::nullopt);
    // Both answers are awaited, so both requests have been recorded by the time they are looked
    // up.
    ASSERT_TRUE(qvtest::runUntil([&] { return coded && looked; }));
    // The key is the current time in whole seconds, with the fraction cut off.
    const auto key = std::to_string(static_cast<std::int64_t>(fnd::Date::now().secondsSince1970()));
    for (const auto& path : {MatchDataServer::codePath("stats_team"), MatchDataServer::dayPath()}) {
        const auto request = server.server.lastRequest(path);
        ASSERT_TRUE(request) << path;
        EXPECT_EQ(request->param("key"), key);
        EXPECT_EQ(request->param("appname"), "quorvex");
        EXPECT_EQ(request->param("platform"), "ios");
    }
}

TEST(MatchDataRequestsTest, TheDayAndTheIdStayInTheirPathSegments) {
    // Only addresses are built here and nothing is sent, so the host need not exist.
    AppConfig::sharedManager().matchDomain = "http://match.quorvex.test";
    const std::string key = std::to_string(static_cast<std::int64_t>(fnd::Date::now().secondsSince1970()));
    EXPECT_EQ(match_data_paths::dayFileURL("2026-12-13"), "http://match.quorvex.test/dc/matchs/data/2026-12-13.htm?key=" + key);
    EXPECT_EQ(match_data_paths::basketballDataURL("2026-12-13", "player", "61"),
              "http://match.quorvex.test/dc/matchs/data/2026-12-13/player_61.htm?key=" + key);
    // An empty id is kept as an empty part, which leaves two underscores in a row.
    EXPECT_EQ(match_data_paths::basketballCodeURL("2026-12-13", "bifen", ""),
              "http://match.quorvex.test/dc/matchs/data/2026-12-13/bifen__code.htm?key=" + key);
    // The football files carry no key, unlike the day file and the basketball files. Ids of 0 and
    // below go in unchanged.
    EXPECT_EQ(match_data_paths::footballFileURL("2026-12-13", "match_event", 0),
              "http://match.quorvex.test/dc/matchs/data/2026-12-13/match_event_0.htm");
    // The slash becomes %2F, so the day stays one segment and does not open a folder b.
    EXPECT_EQ(match_data_paths::footballFileURL("a/b", "match_lineup", -5),
              "http://match.quorvex.test/dc/matchs/data/a%2Fb/match_lineup_-5.htm");
    // Characters that would end the path or start a query are escaped in the day and in the id.
    // The dots in front of the slash stay as they are, because this day is not made of dots alone.
    EXPECT_EQ(match_data_paths::basketballDataURL("../x?y#", "bifen", "1/2&k=3"),
              "http://match.quorvex.test/dc/matchs/data/..%2Fx%3Fy%23/bifen_1%2F2%26k%3D3.htm?key=" + key);
    // A day or an id of dots alone names no folder of its own: its dots are escaped.
    EXPECT_EQ(match_data_paths::basketballDataURL("..", "bifen", ".."),
              "http://match.quorvex.test/dc/matchs/data/%2E%2E/bifen_%2E%2E.htm?key=" + key);
    EXPECT_EQ(match_data_paths::footballLineUpCodeURL(".", 7),
              "http://match.quorvex.test/dc/matchs/data/%2E/match_lineup_7_code.htm");
    // The rule looks at the day by itself: its dots are escaped here too, although .htm follows in
    // the same segment.
    EXPECT_EQ(match_data_paths::dayFileURL(".."), "http://match.quorvex.test/dc/matchs/data/%2E%2E.htm?key=" + key);
}

}  // namespace
