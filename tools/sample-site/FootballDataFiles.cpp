/*
 * Builds a football match's live data files (score, team figures, events and line-up) from the
 * planned match and the current time. No progress is stored: the time gives the minutes since
 * kick-off, these give the play minutes, and scores, counts and events are worked out from them on
 * each call. Ids, names and figures that must look varied yet stay the same come from a hash of
 * the team name, in places mixed with the match id. The files therefore agree with one another as
 * long as they use the same helpers, above all teamId and playerNames.
 */
#include "FootballDataFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>

namespace site::football_data {

namespace {

using Json = nlohmann::ordered_json;

// Also the index of the first substitute in a team's list of names.
constexpr int kStarters = 11;
constexpr int kEnded = 3;
// Fixed events, in play minutes: a home yellow card, a visiting substitution.
constexpr int kCardMinute = 39;
constexpr int kSubstitutionMinute = 57;

// A 32-bit FNV-1a hash, in which unsigned overflow simply wraps. Team ids, player names, coaches
// and figures depend on it, so any change here changes them all. Reading the bytes as unsigned
// char keeps Chinese text from giving different results where char is signed.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Play minutes done at a minute after the kick-off: two halves of 45 with a 15-minute break.
int playedAt(std::int64_t minute) {
    // Examples: minute 30 gives 30, minute 50 falls in the break and gives 45, minute 70 gives 55,
    // and minute 200 stays at 90.
    if (minute < 0) return 0;
    if (minute < 45) return static_cast<int>(minute);
    if (minute < 60) return 45;
    return static_cast<int>(std::min<std::int64_t>(90, 45 + (minute - 60)));
}

bool hasFormation(const PlannedMatch& match) { return match.league == "银河超级联赛"; }
// Picks the matches by league and by a kickoffMinute of exactly 780.
bool refusesInfo(const PlannedMatch& match) { return match.league == "北境甲级联赛" && match.kickoffMinute == 13 * 60; }

Json matchInfo(const PlannedMatch& match, std::int64_t minute) {
    const MatchState state = stateAtMinute(match, minute);
    // Capping the minute at 45 freezes the half-time score: during the first half it equals the
    // current score, and later it no longer moves.
    const MatchState half = stateAtMinute(match, std::min<std::int64_t>(minute, 45));
    const int played = playedAt(minute);
    // "period" is "0" before the kick-off and "1" until 45 play minutes are done; the break
    // already counts as "2".
    Json data = {
        {"Score1", std::to_string(state.home)},
        {"Score2", std::to_string(state.visit)},
        {"period", minute < 0 ? "0" : (played < 45 ? "1" : "2")},
        {"date", match.day.text()},
        {"time", match.kickoffText()},
        {"period_cn", state.period},
        {"status", state.finished ? kEnded : (state.begun ? 2 : 1)},
        {"status_cn", state.finished ? "完场" : (state.begun ? "进行中" : "未开始")},
        {"Team1", match.home},
        {"Team2", match.visit},
        {"Team1Id", teamId(match.home)},
        {"Team2Id", teamId(match.visit)},
        {"home_logo", "http://img.qvcdn.quorvex.test/uploads/team/" + match.homeLogo + ".png"},
        {"away_logo", "http://img.qvcdn.quorvex.test/uploads/team/" + match.visitLogo + ".png"},
        {"minutes", std::to_string(played)},
        {"HalfScore1", std::to_string(half.home)},
        {"HalfScore2", std::to_string(half.visit)},
    };
    // "code" carries the play minutes as a number, while "minutes" inside the data has them as
    // text.
    Json file = {{"id", std::to_string(match.id)}, {"code", played}, {"data", std::move(data)}};
    // The refusal is added at the top level, beside the "data" block, which stays filled and has a
    // "status" of its own.
    if (refusesInfo(match)) {
        file["status"] = "error";
        file["info"] = "本场比赛数据暂不可用";
    }
    return file;
}

// One team's figures after `played` minutes; the counts grow with the match.
Json teamStatistics(const PlannedMatch& match, bool home, int played) {
    const std::string& team = home ? match.home : match.visit;
    // Mixing in the match id gives a team different figures in different matches, yet the same
    // ones whenever this match is asked for.
    const std::uint32_t seed = hashOf(team) ^ static_cast<std::uint32_t>(match.id);
    // The salt picks other bits of the seed for each figure and adds 0 to 4 to the base rate. With
    // a base of 11 and 3 added, the rate is 14, which gives 7 after 45 minutes and 14 after 90. A
    // count never falls as play goes on.
    const auto grow = [&](int perNinety, int salt) {
        const int rate = perNinety + static_cast<int>((seed >> salt) % 5);
        return rate * played / 90;
    };
    // Both sides use the same hash of the two names with opposite signs, so the shares add up to
    // 100: a remainder of 6 gives 56 and 44. The value does not depend on the minute.
    const int possession = 50 + (home ? 1 : -1) * static_cast<int>(hashOf(match.home + match.visit) % 9);
    const int passes = grow(420, 3);
    const int shots = grow(11, 5);
    // The id is the match id followed by 1 for the home side or 2 for the visitors. The pass,
    // cross, tackle and aerial percentages are 0 before play starts and then jump to a value that
    // stays fixed; passes, for example, lie between 74 and 88.
    return {
        {"id", std::to_string(match.id * 10 + (home ? 1 : 2))},
        {"match_id", std::to_string(match.id)},
        {"team_id", teamId(team)},
        // Some counts come as numbers, others as texts, as the host writes them.
        {"total_scoring_att", shots},
        {"ontarget_scoring_att", std::to_string(shots / 2)},
        {"post_scoring_att", played > 50 && home ? 1 : 0},
        {"total_through_ball", grow(6, 7)},
        {"fk_foul_won", std::to_string(grow(12, 9))},
        {"fk_foul_lost", grow(11, 11)},
        {"won_corners", grow(5, 13)},
        {"total_offside", grow(2, 15)},
        {"possession_percentage", std::to_string(possession) + "%"},
        {"total_pass", std::to_string(passes)},
        {"total_tackle", grow(18, 17)},
        {"pass_percentage", std::to_string(played > 0 ? 74 + static_cast<int>(seed % 15) : 0) + "%"},
        {"cross_percentage", std::to_string(played > 0 ? 20 + static_cast<int>(seed % 20) : 0) + "%"},
        {"tackle_percentage", std::to_string(played > 0 ? 55 + static_cast<int>(seed % 25) : 0) + "%"},
        {"aerial_percentage", std::to_string(played > 0 ? 40 + static_cast<int>(seed % 30) : 0) + "%"},
        {"sl_team_id", teamId(team)},
    };
}

Json event(const PlannedMatch& match, bool home, int playMinute, const std::string& kind, const std::string& player,
           int number) {
    const std::string team = teamId(home ? match.home : match.visit);
    // The event number takes the last two digits of the id, so ids stay distinct within a match
    // for numbers below 100. The time shown is one more than the play minute: minute 39 is written
    // as "40". Goals have the code 1, other kinds 2.
    return {{"id", std::to_string(match.id * 100 + number)},
            {"match_id", std::to_string(match.id)},
            {"team_id", team},
            {"time", std::to_string(playMinute + 1)},
            {"event_code", kind == "进球" ? 1 : 2},
            {"event_number", std::to_string(number)},
            {"event_code_cn", kind},
            {"player_name_cn", player},
            {"sl_team_id", team},
            {"Info", kind + " " + player}};
}

Json events(const PlannedMatch& match, int played) {
    struct Planned {
        int minute;
        bool home;
        std::string kind;
        std::string player;
    };
    std::vector<Planned> planned;
    for (const bool home : {true, false}) {
        const auto names = playerNames(home ? match.home : match.visit);
        // Goals are handed out from the last starter backwards: the first goes to names[10], the
        // second to names[9]. A side can therefore have at most eleven goals here.
        int scorer = 10;
        for (const int minute : footballGoalMinutes(match, home)) planned.push_back({minute, home, "进球", names[static_cast<std::size_t>(scorer--)]});
    }
    const auto hostNames = playerNames(match.home);
    const auto visitNames = playerNames(match.visit);
    // cardEventText names the same player, so the two must change together.
    planned.push_back({kCardMinute, true, "黄牌", hostNames[4]});
    planned.push_back({kSubstitutionMinute, false, "换下", visitNames[9]});
    // The first substitute comes on; playerNames gives at least 16 names, so this index exists.
    planned.push_back({kSubstitutionMinute, false, "换上", visitNames[kStarters]});
    // The stable sort keeps entries of the same minute in the order they were added, so "换下" stays
    // before "换上" and a home goal before a visiting one.
    std::stable_sort(planned.begin(), planned.end(), [](const Planned& a, const Planned& b) { return a.minute < b.minute; });
    Json list = Json::array();
    int number = 0;
    for (const auto& entry : planned) {
        // An event appears once its minute has been played in full: the card of minute 39 shows
        // from 40 play minutes on. As the list is sorted, later events are added at the end and
        // the numbers already given do not move.
        if (entry.minute < played) list.push_back(event(match, entry.home, entry.minute, entry.kind, entry.player, ++number));
    }
    return list;
}

// The depth and width codes are sent as "positionX" and "positionY".
struct Place {
    const char* depth;
    const char* width;
    const char* position;
};

// Goalkeeper first, then defence, midfield and attack, as the formations stand.
const std::array<Place, kStarters>& placesOf(bool fourFourTwo) {
    // The entries line up by index with the first eleven names of playerNames, so their order must
    // be kept.
    static const std::array<Place, kStarters> fourFour = {{{"GK", "C", "门将"},
                                                           {"D1", "R", "右后卫"}, {"D1", "CR", "中后卫"},
                                                           {"D1", "CL", "中后卫"}, {"D1", "L", "左后卫"},
                                                           {"M", "R", "右前卫"}, {"M", "CR", "中前卫"},
                                                           {"M", "CL", "中前卫"}, {"M", "L", "左前卫"},
                                                           {"A", "CR", "前锋"}, {"A", "CL", "前锋"}}};
    static const std::array<Place, kStarters> fourThree = {{{"GK", "C", "门将"},
                                                            {"D1", "R", "右后卫"}, {"D1", "CR", "中后卫"},
                                                            {"D1", "CL", "中后卫"}, {"D1", "L", "左后卫"},
                                                            {"M", "CR", "中场"}, {"DM", "C", "后腰"},
                                                            {"M", "CL", "中场"}, {"A", "R", "右边锋"},
                                                            {"A", "C", "中锋"}, {"A", "L", "左边锋"}}};
    return fourFourTwo ? fourFour : fourThree;
}

Json players(const PlannedMatch& match, bool home) {
    const std::string& team = home ? match.home : match.visit;
    const auto names = playerNames(team);
    // The home side stands in 4-4-2 and the visitors in 4-3-3, which must agree with the formation
    // texts written by lineUp.
    const auto& places = placesOf(home);
    Json list = Json::array();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool starter = i < static_cast<std::size_t>(kStarters);
        // Starters wear 1 to 11 and substitutes start at 21, since index 11 gives 11 + 10. The
        // short position is the first three bytes of the long one, which is one Chinese character
        // in UTF-8: "右后卫" becomes "右". The player id depends on the name alone.
        Json player = {{"player_id", hashOf(names[i]) % 100000},
                       {"shirt_number", std::to_string(i == 0 ? 1 : (i < 11 ? i + 1 : i + 10))},
                       {"status", starter ? "1" : "2"},
                       {"status_cn", starter ? "首发" : "替补"},
                       {"position_cn", starter ? std::string(places[i].position).substr(0, 3) : "替"},
                       {"position_long_cn", starter ? places[i].position : "替补"},
                       {"player_name_cn", names[i]},
                       {"sl_team_id", teamId(team)},
                       {"age", 20 + static_cast<int>(hashOf(names[i]) % 14)}};
        // Substitutes have no place on the pitch, so these two keys are left out for them.
        if (starter) {
            player["positionX"] = places[i].depth;
            player["positionY"] = places[i].width;
        }
        list.push_back(std::move(player));
    }
    // The file lists a substitute among the starters: readers put the starters first.
    if (list.size() > 12) std::swap(list[6], list[11]);
    return list;
}

// The choice is fixed per team, but two teams may get the same coach.
std::string coachOf(const std::string& team) {
    static const std::array<const char*, 6> coaches = {"高振华", "刘立新", "马海涛", "许建国", "宋文斌", "罗志刚"};
    return coaches[hashOf(team) % coaches.size()];
}

// Takes no time, so the line-up is the same before, during and after the match. Formations,
// coaches and players are keyed by the same team ids that matchInfo sends as "Team1Id" and
// "Team2Id".
Json lineUp(const PlannedMatch& match) {
    const std::string host = teamId(match.home);
    const std::string visit = teamId(match.visit);
    const bool formation = hasFormation(match);
    Json file = {{"id", match.id}, {"code", 1}, {"create_time", match.day.text() + " 12:00:00"}, {"formation", formation ? 442 : 0}};
    // Without a formation, "formation" is 0 and the two texts are missing, but the starters still
    // carry their positions.
    if (formation) {
        file[host] = "4-4-2";
        file[visit] = "4-3-3";
    }
    file["coach"] = {{host, coachOf(match.home)}, {visit, coachOf(match.visit)}};
    file["data"] = {{host, players(match, true)}, {visit, players(match, false)}};
    return file;
}

}  // namespace

// These names must match the branches of footballFile, which returns nothing for any other name.
bool isFootballFile(const std::string& file) {
    return file == "match_high_speed" || file == "match_team_statics" || file == "match_event" || file == "match_lineup";
}

std::optional<Json> footballFile(const PlannedMatch& match, const std::string& file, std::time_t now) {
    // The minute is worked out once, so the parts of one file describe the same moment.
    const std::int64_t minute = minutesSinceKickoff(match, now);
    const int played = playedAt(minute);
    if (file == "match_high_speed") return matchInfo(match, minute);
    if (file == "match_team_statics") {
        return Json{{"id", match.id},
                    {"code", played},
                    {"data", {{teamId(match.home), teamStatistics(match, true, played)},
                              {teamId(match.visit), teamStatistics(match, false, played)}}}};
    }
    if (file == "match_event") return Json{{"id", std::to_string(match.id)}, {"code", played}, {"data", events(match, played)}};
    if (file == "match_lineup") return lineUp(match);
    return std::nullopt;
}

// The remainder keeps the id at five digits, from 10000 to 99999.
std::string teamId(const std::string& team) { return std::to_string(10000 + hashOf(team) % 90000); }

std::vector<std::string> playerNames(const std::string& team) {
    static const std::array<const char*, 18> surnames = {"林", "王", "张", "李", "赵", "陈", "周", "吴", "郑",
                                                         "孙", "冯", "韩", "杨", "黄", "何", "罗", "谢", "唐"};
    static const std::array<const char*, 18> given = {"一鸣", "子轩", "浩然", "宇航", "俊杰", "博文", "天佑", "明远", "志强",
                                                      "嘉豪", "思远", "卓然", "建业", "晨阳", "立群", "海峰", "锦程", "亦凡"};
    const std::uint32_t seed = hashOf(team);
    // An even seed gives 18 players and an odd one 16, so there are always at least five
    // substitutes.
    const int count = kStarters + (seed % 2 == 0 ? 7 : 5);
    std::vector<std::string> names;
    // Surnames move on by one and given names by five, each wrapping at 18. As there are never
    // more than 18 players, no surname repeats within a team. A seed of 40 starts at surname 4 and
    // given name 2, "赵浩然", and goes on with "陈明远".
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // Two independent offsets: two teams rarely share a name.
        names.push_back(std::string(surnames[(seed % 18 + index) % surnames.size()]) +
                        given[(seed / 18 + index * 5) % given.size()]);
    }
    return names;
}

// Gives the same words as the "Info" of the card in the event file.
std::string cardEventText(const PlannedMatch& match) { return "黄牌 " + playerNames(match.home)[4]; }

// Adds one just as event does, so this is 40, the time shown for the card there.
int cardMinute() { return kCardMinute + 1; }

}  // namespace site::football_data
