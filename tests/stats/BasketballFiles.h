/*
 * Builds the JSON texts a test server can hand out for one match between 海城飞鲨 and 云岭雪豹. Team and
 * player ids agree across the files, so records read from different ones can be matched: players
 * 23 and 24 are hosts and 41 is a guest in both the box score and the on-court file.
 */
#pragma once

#include <string>

// Small contents of the six basketball statistics files of one match.
namespace statstest {

// Status and period are pasted in without quotes, so they must be valid JSON themselves: 2 gives a
// number, and a text value has to bring its own quotes.
inline std::string bifenData(const std::string& status = "2", const std::string& period = "2") {
    return R"({"Team1":"海城飞鲨","Team2":"云岭雪豹","Score1":"50","Score2":"48",
        "team1_scores":["25","25","0","0"],"team2_scores":["20","28","0","0"],
        "status":)" + status + R"(,"period":)" + period + R"(,"period_cn":"第2节",
        "full_timeouts_1":"2","short_timeouts_1":"1","full_timeouts_2":"3","short_timeouts_2":"0",
        "team_fouls_1":"4","team_fouls_2":"2"})";
}

// `extraHostPlayers` more players on the host side.
inline std::string playerData(int extraHostPlayers = 0, bool withGuest = true) {
    std::string host = R"({"player_id":"23","player_name_cn":"林一","position":"首发","minutes":"20","points":"12",
        "off+def":"5","ass":"3","ste":"1","blo":"0","field":"5-9","three":"1-3","free":"1-2","turn":"2","fouls":"1"},
        {"player_id":"24","player_name_cn":"王二","position":"替补","minutes":"8","points":"4",
        "off+def":"1","ass":"0","ste":"0","blo":"1","field":"2-3","three":"0-0","free":"0-0","turn":"0","fouls":"2"})";
    // Each extra player starts with a comma, since the two fixed ones always come before. Ids
    // count up from 30, so the third extra player is "32".
    for (int i = 0; i < extraHostPlayers; ++i) {
        host += R"(,{"player_id":")" + std::to_string(30 + i) + R"(","player_name_cn":"替补)" + std::to_string(i) +
                R"(","minutes":"1","points":"0"})";
    }
    const std::string guest = R"("guest":{"team_id":"8","team_name_cn":"云岭雪豹","on":[
        {"player_id":"41","player_name_cn":"赵五","position":"首发","minutes":"22","points":"18"}],
        "total":{"points":48,"minutes":96,"field":"20-41","three":"5-12","free":"3-4"}})";
    // Without the guest the key is missing altogether, and its comma goes with it so that the text
    // stays valid JSON.
    return R"({"host":{"team_id":"7","team_name_cn":"海城飞鲨","on":[)" + host +
           R"(],"total":{"points":50,"minutes":96,"off+def":20,"ass":12,"field":"21-40","three":"4-10","free":"4-6"}})" +
           (withGuest ? "," + guest : "") + "}";
}

inline std::string scoreTeamData() {
    return R"({"host":{"fast_points":8,"points_paint":20,"off_turnovers":6,"biggest":9,"tec_fouls":0,"flag":0,
        "disqualifications":0,"ejections":0},"guest":{"fast_points":4}})";
}

// Points come as a number for one leader and as text for another, so a reader has to accept both.
inline std::string scoreRankData() {
    return R"({"host":{"team_info":{"team_id":"7","team_name":"海城飞鲨"},
        "a":{"name":"得分","points":12,"player_name":"林一"},"b":{"name":"篮板","points":"5","player_name":"林一"}},
        "guest":{"team_info":{"team_id":"8","team_name":"云岭雪豹"},
        "a":{"name":"得分","points":18,"player_name":"赵五"}}})";
}

inline std::string statsTeamData() {
    return R"({"host":{"team_info":{"team_id":"7","team_name":"海城飞鲨"},"a":{"name":"投篮命中率","points":"52%"}},
        "guest":{"team_info":{"team_id":"8","team_name":"云岭雪豹"},"a":{"name":"投篮命中率","points":"48%"}}})";
}

// The two sides differ in shape on purpose of coverage: the host is an object keyed by name, the
// guest a plain list.
inline std::string onCourtData() {
    return R"({"host":{"p1":{"player_id":23},"p2":{"player_id":24}},"guest":[{"player_id":"41"}]})";
}

}  // namespace statstest
