/*
 * Builds the basketball statistics of a planned match from its seed, its team names and the minute
 * of play, keeping nothing between calls. kindFile turns the clock into minutes since kick-off;
 * dataOf then sends the score to bifenData at that minute and the other kinds to snapshotData at a
 * rounded one. Player lines, leaders and comparisons rest on linesOf, which shares the side's
 * score among its players, and the totals on sumOf. Change codes come from rebuilding the earlier
 * snapshots and counting differences, so the content must depend on nothing but match, kind and
 * minute.
 */
#include "MatchDataFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace site {

namespace match_data {

namespace {

using Json = nlohmann::ordered_json;

// Players 0 to 4 start, 5 and 6 are on the bench from the beginning, and 7 is the late substitute.
// The index runs through names, ids, noise and lines alike, so reordering players changes all of
// them together.
constexpr int kPlayersPerSide = 8;
constexpr int kStarters = 5;
// The last player of a side comes on at the start of the third quarter, for the fifth starter.
constexpr int kSubstitute = 7;
// Equals the start of the third entry of kQuarters; the two have to move together, or the
// substitute would enter during a break or in mid-quarter.
constexpr int kSubstituteMinute = 41;
constexpr int kSnapshotMinutes = 8;

// Quarters: [start, end) in match minutes.
constexpr std::array<std::array<int, 2>, 4> kQuarters = {{{0, 12}, {14, 26}, {41, 53}, {55, 67}}};

const std::array<const char*, 6> kKinds = {"bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt"};

// Scrambles the bits so that keys differing in a single bit give unrelated values. The unsigned
// products wrap by definition, so a key gives the same value on every call.
std::uint32_t mix(std::uint64_t x) {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 32;
    return static_cast<std::uint32_t>(x);
}

// The key packs what in the low bits, the player from bit 8, the side from bit 16 and the seed
// from bit 24. The minute is not part of it, which lets a player's figures grow steadily instead
// of being drawn anew for each request.
std::uint32_t noise(const PlannedMatch& match, int side, int player, int what) {
    return mix((static_cast<std::uint64_t>(match.seed) << 24) ^ (static_cast<std::uint64_t>(side) << 16) ^
               (static_cast<std::uint64_t>(player) << 8) ^ static_cast<std::uint64_t>(what));
}

int finish() { return finishMinute(Sport::Basketball); }

// Counts the minutes inside quarters only, 48 at most. Minute 45 gives 12 + 12 + 4 = 28, and any
// minute of the long break from 26 to 41 gives 24. The clamp makes a quarter that has not begun
// add 0 and a finished one its full 12.
int playedMinutes(std::int64_t minute) {
    int played = 0;
    for (const auto& quarter : kQuarters) {
        played += static_cast<int>(std::clamp<std::int64_t>(minute - quarter[0], 0, quarter[1] - quarter[0]));
    }
    return played;
}

// The minute the other kinds' files show: whole snapshots of eight minutes, the end once over.
std::int64_t snapshotMinute(std::int64_t minute) {
    // The finish is tested first because it need not be a multiple of eight, and rounding it down
    // would keep the final figures from ever showing. Before that, integer division rounds down:
    // minute 45 shows snapshot 40.
    if (minute >= finish()) return finish();
    return minute / kSnapshotMinutes * kSnapshotMinutes;
}

std::string teamId(const PlannedMatch& match, bool host) { return std::to_string(match.id * 10 + (host ? 1 : 2)); }

// Ids derive from the match id: match 123 has players 12310 to 12317 for the host and 12350 to
// 12357 for the visitors. The gap between 10 and 50 keeps the sides apart as long as a side has no
// more than 40 players.
std::int64_t playerId(const PlannedMatch& match, bool host, int index) {
    return match.id * 100 + (host ? 10 : 50) + index;
}

// Tells whether the player has a line at all, on court or on the bench. The substitute has none
// before minute 41, so snapshot 40 lacks him and snapshot 48 is the first multiple of eight to
// list him.
bool isIn(int index, std::int64_t minute) { return index != kSubstitute || minute >= kSubstituteMinute; }

// Five players at any minute: 0 to 4 at first, then 0 to 3 and 7.
bool isOnCourt(int index, std::int64_t minute) {
    if (minute >= kSubstituteMinute) return index == kSubstitute || (index < kStarters && index != kStarters - 1);
    return index < kStarters;
}

// One player's figures, or a whole side's when filled by sumOf, which leaves name and id at their
// defaults. The fields start at 0, which the summing relies on.
struct Line {
    std::string name;
    std::int64_t id = 0;
    int minutes = 0, points = 0, rebounds = 0, assists = 0, steals = 0, blocks = 0, turnovers = 0, fouls = 0;
    int fieldMade = 0, fieldTried = 0, threeMade = 0, threeTried = 0, freeMade = 0, freeTried = 0;
};

std::string madeOf(int made, int tried) { return std::to_string(made) + "-" + std::to_string(tried); }

// Whole percent, rounded down: 9 of 19 gives "47%". No tries gives "0%" rather than a division by
// zero.
std::string percent(int made, int tried) { return std::to_string(tried == 0 ? 0 : made * 100 / tried) + "%"; }

// The lines of a side at `minute`: the side's points shared out, the rest growing with play.
std::vector<Line> linesOf(const PlannedMatch& match, bool host, std::int64_t minute) {
    const MatchState state = stateAtMinute(match, minute);
    const int total = host ? state.home : state.visit;
    const int played = playedMinutes(minute);
    const int side = host ? 0 : 1;
    const auto names = playerNames(match, host);
    std::vector<Line> lines;
    int weights = 0;
    std::vector<int> weight;
    // Skipping can only drop the last index, so a line's position in the result is still the
    // player's index. playerSide relies on this when it marks the first five as starters.
    for (int i = 0; i < kPlayersPerSide; ++i) {
        if (!isIn(i, minute)) continue;
        // Starters weigh 4 to 7 and the others 1 to 4, so starters tend to score more. The weight
        // is pushed together with the line, which keeps both vectors in step for the sharing
        // below.
        weight.push_back(1 + static_cast<int>(noise(match, side, i, 1) % 4) + (i < kStarters ? 3 : 0));
        weights += weight.back();
        Line line;
        line.name = names[static_cast<std::size_t>(i)];
        line.id = playerId(match, host, i);
        // Starters are credited with four fifths of the time played and the bench with two fifths:
        // after all 48 minutes that is 38 and 19.
        const int share = i < kStarters ? 4 : 2;
        line.minutes = played * share / 5;
        // The first two quarters hold 24 played minutes, so the substitute's time counts from
        // there: at minute 48 the side has played 31 and he has 7.
        if (i == kSubstitute) line.minutes = std::max(0, played - 24);
        // Draws a full-match figure from 0 to most and scales it by the time played. A player
        // drawn 9 rebounds shows 4 after 24 minutes and 9 after 48. Every statistic needs its own
        // what, or two of them would rise and fall together; 1 is taken by the weights.
        const auto grow = [&](int what, int most) {
            return static_cast<int>(noise(match, side, i, what) % static_cast<std::uint32_t>(most + 1)) * played / 48;
        };
        line.rebounds = grow(2, 10);
        line.assists = grow(3, 8);
        line.steals = grow(4, 3);
        line.blocks = grow(5, 2);
        line.turnovers = grow(6, 4);
        line.fouls = std::min(5, grow(7, 5));
        lines.push_back(line);
    }
    int given = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Rounded down, so the shares can fall short of the total but cannot exceed it: 100 points
        // at weight 7 of 40 give 17.
        lines[i].points = weights == 0 ? 0 : total * weight[i] / weights;
        given += lines[i].points;
    }
    // The first starter takes what rounding left over, so the lines add up exactly to the side's
    // score that the other kinds show.
    if (!lines.empty()) lines.front().points += total - given;
    for (auto& line : lines) {
        // The shooting figures are derived from the points, and the order matters: freeTried is
        // taken before freeMade gets its half of the tens, and the threes and field goals work on
        // the points left after free throws. With 18 points the line reads 0-1 free, 2-5 threes
        // and 8-17 from the field, the threes being counted among the field goals. A player
        // without points gets 0-0 throughout.
        line.freeMade = line.points % 2;
        line.freeTried = line.freeMade + line.points / 10;
        line.freeMade += line.points / 10 / 2;
        line.threeMade = (line.points - line.freeMade) / 9;
        line.threeTried = line.threeMade * 2 + (line.points > 0 ? 1 : 0);
        line.fieldMade = (line.points - line.freeMade - 3 * line.threeMade) / 2 + line.threeMade;
        line.fieldTried = line.fieldMade * 2 + (line.points > 0 ? 1 : 0);
    }
    return lines;
}

// The side's totals of its lines.
Line sumOf(const std::vector<Line>& lines) {
    Line sum;
    for (const auto& l : lines) {
        sum.minutes += l.minutes;
        sum.points += l.points;
        sum.rebounds += l.rebounds;
        sum.assists += l.assists;
        sum.steals += l.steals;
        sum.blocks += l.blocks;
        sum.turnovers += l.turnovers;
        sum.fouls += l.fouls;
        sum.fieldMade += l.fieldMade;
        sum.fieldTried += l.fieldTried;
        sum.threeMade += l.threeMade;
        sum.threeTried += l.threeTried;
        sum.freeMade += l.freeMade;
        sum.freeTried += l.freeTried;
    }
    return sum;
}

// A player's figures go out as strings, while the totals are numbers except for the made-tried
// pairs. Both come from one linesOf result, so the total agrees with the rows above it.
Json playerSide(const PlannedMatch& match, bool host, std::int64_t minute) {
    const auto lines = linesOf(match, host, minute);
    Json on = Json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        on.push_back({{"player_id", std::to_string(l.id)},
                      {"player_name_cn", l.name},
                      {"player_logo", ""},
                      {"position", i < kStarters ? "首发" : "替补"},
                      {"minutes", std::to_string(l.minutes)},
                      {"field", madeOf(l.fieldMade, l.fieldTried)},
                      {"three", madeOf(l.threeMade, l.threeTried)},
                      {"free", madeOf(l.freeMade, l.freeTried)},
                      {"off+def", std::to_string(l.rebounds)},
                      {"ass", std::to_string(l.assists)},
                      {"ste", std::to_string(l.steals)},
                      {"blo", std::to_string(l.blocks)},
                      {"turn", std::to_string(l.turnovers)},
                      {"fouls", std::to_string(l.fouls)},
                      {"points", std::to_string(l.points)}});
    }
    const Line sum = sumOf(lines);
    const Json total{{"points", sum.points},          {"field_att", sum.fieldTried}, {"three_made", sum.threeMade},
                     {"free_att", sum.freeTried},     {"three_att", sum.threeTried}, {"def", sum.rebounds * 3 / 4},
                     {"off+def", sum.rebounds},       {"ass", sum.assists},          {"ste", sum.steals},
                     {"blo", sum.blocks},             {"fouls", sum.fouls},          {"field", madeOf(sum.fieldMade, sum.fieldTried)},
                     {"field_made", sum.fieldMade},   {"off", sum.rebounds / 4},     {"turn", sum.turnovers},
                     {"three", madeOf(sum.threeMade, sum.threeTried)}, {"minutes", sum.minutes},
                     {"free", madeOf(sum.freeMade, sum.freeTried)},    {"free_made", sum.freeMade}};
    return {{"team_id", teamId(match, host)},
            {"team_name_cn", host ? match.home : match.visit},
            {"on", on},
            {"total", total}};
}

// Gets the points of a quarter by subtracting the running score at the end of the previous one. A
// side with 25 after the first quarter and 48 after the second shows "25" and "23". The lists hold
// four entries at any time, "0" for quarters not yet begun.
Json bifenData(const PlannedMatch& match, std::int64_t minute) {
    const MatchState state = stateAtMinute(match, minute);
    Json scores[2] = {Json::array(), Json::array()};
    MatchState before;
    int period = 1;
    for (std::size_t q = 0; q < kQuarters.size(); ++q) {
        // During a break the period stays at the quarter just played, as the next one has not
        // reached its start: minute 30 still gives 2.
        if (minute >= kQuarters[q][0]) period = static_cast<int>(q) + 1;
        // Capping at the quarter's end keeps later points out of it; for the quarter in play the
        // cap is the current minute.
        const MatchState after = stateAtMinute(match, std::min<std::int64_t>(minute, kQuarters[q][1]));
        const bool begun = minute >= kQuarters[q][0];
        scores[0].push_back(std::to_string(begun ? after.home - before.home : 0));
        scores[1].push_back(std::to_string(begun ? after.visit - before.visit : 0));
        if (begun) before = after;
    }
    const bool over = minute >= finish();
    // Everything here follows the match's state, so that the file changes exactly with it.
    const int scored = state.home + state.visit;
    // The running total of points serves as the noise key, so the fouls are redrawn when the score
    // moves and hold still in between.
    const auto fouls = [&](int side) { return std::to_string(noise(match, side, 9, scored) % 5); };
    return {{"Team1", match.home},
            {"Team2", match.visit},
            {"Score1", std::to_string(state.home)},
            {"Score2", std::to_string(state.visit)},
            {"team1_scores", scores[0]},
            {"team2_scores", scores[1]},
            {"date", match.day.text() + " " + match.kickoffText()},
            {"status", over ? 3 : 2},
            {"period_cn", state.period},
            {"status_cn", over ? "完场" : "进行中"},
            {"period", over ? -1 : period},
            {"full_timeouts_1", std::to_string(2 - period / 3)},
            {"full_timeouts_2", std::to_string(2 - period / 4)},
            {"short_timeouts_1", "1"},
            {"short_timeouts_2", std::to_string(period % 2)},
            {"team_fouls_1", fouls(0)},
            {"team_fouls_2", fouls(1)}};
}

// Takes fixed fractions of the side's score, rounded down: 100 points give 12 on fast breaks, 40
// in the paint and 10 off turnovers. The team id is a number here, while teamInfo and playerSide
// give it as a string.
Json extrasOf(const PlannedMatch& match, bool host, std::int64_t minute) {
    const MatchState state = stateAtMinute(match, minute);
    const int points = host ? state.home : state.visit;
    return {{"team_id", std::stoll(teamId(match, host))},
            {"team_name", host ? match.home : match.visit},
            {"score", points},
            {"fast_points", points / 8},
            {"points_paint", points * 2 / 5},
            {"off_turnovers", points / 10},
            {"biggest", std::abs(state.home - state.visit) / 2 + (points > 0 ? 3 : 0)},
            {"tec_fouls", minute >= kSubstituteMinute && host ? 1 : 0},
            {"flag", 0},
            {"disqualifications", 0},
            {"ejections", 0}};
}

Json teamInfo(const PlannedMatch& match, bool host) {
    return {{"team_id", teamId(match, host)}, {"team_name", host ? match.home : match.visit}};
}

// Picks the best player of a side in eight categories, under the keys "1" to "8" in the order of
// the table. The member pointers let one search serve all categories; on a tie the player listed
// first wins.
Json leadersOf(const PlannedMatch& match, bool host, std::int64_t minute) {
    const auto lines = linesOf(match, host, minute);
    const std::pair<const char*, int Line::*> categories[] = {
        {"得分", &Line::points},  {"篮板", &Line::rebounds},  {"助攻", &Line::assists}, {"抢断", &Line::steals},
        {"盖帽", &Line::blocks}, {"时间", &Line::minutes}, {"失误", &Line::turnovers}, {"犯规", &Line::fouls}};
    Json side{{"team_info", teamInfo(match, host)}};
    int index = 0;
    for (const auto& [name, field] : categories) {
        // The field is captured under an initialiser because C++17 does not let a lambda capture a
        // structured binding by its name alone.
        const auto best = std::max_element(lines.begin(), lines.end(),
                                           [field = field](const Line& a, const Line& b) { return a.*field < b.*field; });
        // Counted before the skip, so a category keeps its key even when there is no line to
        // choose from.
        ++index;
        if (best == lines.end()) continue;
        side[std::to_string(index)] = {{"player_id", best->id}, {"name", name}, {"points", (*best).*field}, {"player_name", best->name}};
    }
    return side;
}

// Puts the summed lines and the figures of extrasOf into display texts under the keys "s1" to
// "s8". The order of the table decides the keys, so a new row belongs at the end.
Json comparisonOf(const PlannedMatch& match, bool host, std::int64_t minute) {
    const Line sum = sumOf(linesOf(match, host, minute));
    const Json extras = extrasOf(match, host, minute);
    const std::pair<const char*, std::string> values[] = {
        {"得分/篮板", std::to_string(sum.points) + "/" + std::to_string(sum.rebounds)},
        {"投篮命中率", percent(sum.fieldMade, sum.fieldTried)},
        {"三分命中率", percent(sum.threeMade, sum.threeTried)},
        {"罚球命中率", percent(sum.freeMade, sum.freeTried)},
        {"快攻/内线得分", std::to_string(extras["fast_points"].get<int>()) + "/" + std::to_string(extras["points_paint"].get<int>())},
        {"技术/恶意犯规", std::to_string(extras["tec_fouls"].get<int>()) + "/0"},
        {"六犯/被逐出场", "0/0"},
        {"最大领先分数", std::to_string(extras["biggest"].get<int>())}};
    Json side{{"team_info", teamInfo(match, host)}};
    int index = 0;
    for (const auto& [name, value] : values) side['s' + std::to_string(++index)] = {{"name", name}, {"points", value}};
    return side;
}

// Points and fouls are constant here, so the content changes only with the line-up. The code of
// this kind therefore starts at 1 and becomes 2 at the first snapshot from minute 41 on.
Json onCourtOf(const PlannedMatch& match, bool host, std::int64_t minute) {
    const auto names = playerNames(match, host);
    // One side comes as an object of players, the other as a list.
    Json side = host ? Json::object() : Json::array();
    for (int i = 0; i < kPlayersPerSide; ++i) {
        if (!isOnCourt(i, minute)) continue;
        // Shirt numbers go 3, 7, 11 and so on up to 31. The substitute falls under "C", the
        // position of the fifth starter he replaces.
        Json player{{"player_id", playerId(match, host, i)}, {"oncourt", "1"},       {"number", std::to_string(3 + i * 4)},
                    {"position", i < 2 ? "G" : (i < 4 ? "F" : "C")}, {"player_name", names[static_cast<std::size_t>(i)]},
                    {"points", 0}, {"fouls", 0}, {"if_pic", 0}};
        if (host) {
            side['p' + std::to_string(playerId(match, host, i))] = player;
        } else {
            side.push_back(player);
        }
    }
    return side;
}

// The content of a kind other than the score at a snapshot's minute.
Json snapshotData(const PlannedMatch& match, const std::string& kind, std::int64_t at) {
    if (kind == "player") return {{"host", playerSide(match, true, at)}, {"guest", playerSide(match, false, at)}};
    if (kind == "score_team") return {{"host", extrasOf(match, true, at)}, {"guest", extrasOf(match, false, at)}};
    if (kind == "score_rank") return {{"host", leadersOf(match, true, at)}, {"guest", leadersOf(match, false, at)}};
    if (kind == "stats_team") return {{"host", comparisonOf(match, true, at)}, {"guest", comparisonOf(match, false, at)}};
    // Any kind not matched above ends up here, so the name has to be checked beforehand, as
    // kindFile does.
    return {{"host", onCourtOf(match, true, at)}, {"guest", onCourtOf(match, false, at)}};
}

Json dataOf(const PlannedMatch& match, const std::string& kind, std::int64_t minute) {
    // The score is capped at the finish, after which its file stands still.
    if (kind == "bifen") return bifenData(match, std::min<std::int64_t>(minute, finish()));
    return snapshotData(match, kind, snapshotMinute(minute));
}

// 1 + the number of snapshots up to `minute` whose content differs from the one before.
std::int64_t snapshotCode(const PlannedMatch& match, const std::string& kind, std::int64_t minute) {
    // The minute must not be negative, or the list below could stay empty and have no last
    // element; kindCode answers 0 before getting here. The rounding is the one dataOf uses, so
    // code and content speak of the same snapshot.
    const std::int64_t last = snapshotMinute(minute);
    std::vector<std::int64_t> snapshots;
    for (std::int64_t at = 0; at <= last; at += kSnapshotMinutes) snapshots.push_back(at);
    if (snapshots.back() != last) snapshots.push_back(last);  // the end of the match
    std::int64_t code = 1;
    // Minute 0 is compared with itself in the first round, which leaves the code at 1. At minute
    // 45 the walk covers 0, 8, 16, 24, 32 and 40, so the code is at most 6, and less if
    // neighbouring snapshots are equal.
    Json previous = snapshotData(match, kind, 0);
    for (const auto at : snapshots) {
        Json current = snapshotData(match, kind, at);
        if (current != previous) ++code;
        previous = std::move(current);
    }
    return code;
}

}  // namespace

bool isBasketballKind(const std::string& kind) { return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end(); }

Json dayFile(const SiteDay& day) {
    Json list = Json::array();
    for (const auto& match : matchesOfDay(day)) {
        if (match.sport != Sport::Basketball) continue;
        list.push_back({{"team_a", match.home}, {"team_b", match.visit}, {"id", std::to_string(match.id)}});
    }
    return list;
}

// The score has its own counter in matchChangeCode, since it moves by the minute and not by
// snapshot.
std::int64_t kindCode(const PlannedMatch& match, const std::string& kind, std::time_t now) {
    const std::int64_t minute = minutesSinceKickoff(match, now);
    if (minute < 0) return 0;
    if (kind == "bifen") return matchChangeCode(match, now);
    return snapshotCode(match, kind, minute);
}

std::optional<Json> kindFile(const PlannedMatch& match, const std::string& kind, std::time_t now) {
    const std::int64_t minute = minutesSinceKickoff(match, now);
    if (minute < 0 || !isBasketballKind(kind)) return std::nullopt;
    // The code and the data are built from the same now, so a file carries the code that belongs
    // to its content.
    return Json{{"id", kind + "_" + std::to_string(match.id)},
                {"code", kindCode(match, kind, now)},
                {"data", dataOf(match, kind, minute)}};
}

std::vector<std::string> playerNames(const PlannedMatch& match, bool host) {
    static const std::array<const char*, 12> surnames = {"林", "王", "张", "李", "赵", "陈", "周", "吴", "郑", "孙", "冯", "韩"};
    static const std::array<const char*, 12> given = {"一鸣", "子轩", "浩然", "宇航", "俊杰", "博文",
                                                      "天佑", "明远", "志强", "嘉豪", "思远", "卓然"};
    const std::string& team = host ? match.home : match.visit;
    std::uint32_t teamSeed = 0;
    // Depends on the team's name alone, so a team keeps its players from match to match and on
    // either side. The bytes are read as unsigned because plain char may be negative for Chinese
    // text.
    for (const unsigned char c : team) teamSeed = teamSeed * 31 + c;
    std::vector<std::string> names;
    for (int i = 0; i < kPlayersPerSide; ++i) {
        // Five shares no factor with twelve, so eight steps land on different given names: seed
        // 100 starts at index 2 and goes on to 7, 0 and 5.
        names.push_back(std::string(surnames[(teamSeed + static_cast<std::uint32_t>(i)) % surnames.size()]) +
                        given[(teamSeed / 7 + static_cast<std::uint32_t>(i) * 5) % given.size()]);
    }
    return names;
}

}  // namespace match_data

}  // namespace site
