/*
 * Builds HTML tables of match statistics and serves them through one route. The route looks the id
 * up in the live day: a match found there gets figures worked out from its seed, its current score
 * and the minutes played, and another id gets a fixed table. Nothing is stored between requests,
 * so the same match at the same site time gives the same page.
 */
#include "StatisticsPages.h"

#include "LiveDay.h"
#include "LiveText.h"
#include "SiteClock.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace site {

namespace {

const char* const kStatisticsHost = "data.qv.quorvex.test";

struct StatisticsRow {
    std::string home;
    std::string item;
    std::string visit;
};

// A fixed pseudo-random figure per match, item and side.
std::uint32_t statisticsNoise(const PlannedMatch& match, std::uint32_t item) {
    // The seed and the item number alone decide the result, so reloading a page cannot make its
    // figures jump. The shifts and multiplications spread small differences between items over the
    // low bits, which the callers then reduce with a remainder.
    std::uint64_t x = (static_cast<std::uint64_t>(match.seed) << 20) ^ (item * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return static_cast<std::uint32_t>(x);
}

// A count that reaches `total` at the final whistle and grows evenly with the minutes played.
int share(int total, int played, int full) { return full <= 0 ? total : total * std::clamp(played, 0, full) / full; }

// Turns minutes since kick-off into minutes of play, with a break of 15: 30 gives 30, 50 gives 45,
// 75 gives 60, and 105 or more gives 90.
int footballPlayed(std::int64_t minute) {
    if (minute < 45) return static_cast<int>(minute);
    if (minute < 60) return 45;  // half time
    return static_cast<int>(std::min<std::int64_t>(90, 45 + minute - 60));
}

// The breaks are spread evenly instead of being placed: halfway to the finish minute gives 24, and
// later times stay at 48.
int basketballPlayed(std::int64_t minute) {
    // Four quarters of twelve minutes with breaks between them: 48 minutes of play by the end.
    return static_cast<int>(std::min<std::int64_t>(48, minute * 48 / finishMinute(Sport::Basketball)));
}

std::vector<StatisticsRow> footballRows(const PlannedMatch& match, const MatchState& state, int played) {
    std::vector<StatisticsRow> rows;
    int shots[2], onTarget[2], corners[2], fouls[2];
    const int goals[2] = {state.home, state.visit};
    for (int side = 0; side < 2; ++side) {
        // Keeps the sides' noise items apart: 1 to 4 for the home side, 11 to 14 for the visitors.
        // Possession uses 50, outside both.
        const std::uint32_t base = 10 * static_cast<std::uint32_t>(side);
        // The final figure is 2 to 7, but goals set the floor. With a final figure of 5, minute 45
        // of play gives 5 * 45 / 90 = 2, which a side with 3 goals has raised to 3.
        onTarget[side] = std::max(goals[side], share(2 + static_cast<int>(statisticsNoise(match, base + 1) % 6), played, 90));
        // Added on top of the shots on target, so the total cannot fall below them.
        shots[side] = onTarget[side] + share(3 + static_cast<int>(statisticsNoise(match, base + 2) % 8), played, 90);
        corners[side] = share(1 + static_cast<int>(statisticsNoise(match, base + 3) % 8), played, 90);
        fouls[side] = share(6 + static_cast<int>(statisticsNoise(match, base + 4) % 10), played, 90);
    }
    // The home share is 40 to 60 and does not change during the match; the visitors get the rest,
    // so the two add up to 100.
    const int possession = 40 + static_cast<int>(statisticsNoise(match, 50) % 21);
    rows.push_back({std::to_string(shots[0]), "射门", std::to_string(shots[1])});
    rows.push_back({std::to_string(onTarget[0]), "射正", std::to_string(onTarget[1])});
    rows.push_back({std::to_string(possession) + "%", "控球率", std::to_string(100 - possession) + "%"});
    rows.push_back({std::to_string(corners[0]), "角球", std::to_string(corners[1])});
    rows.push_back({std::to_string(fouls[0]), "犯规", std::to_string(fouls[1])});
    return rows;
}

std::vector<StatisticsRow> basketballRows(const PlannedMatch& match, const MatchState& state, int played) {
    std::vector<StatisticsRow> rows;
    const int points[2] = {state.home, state.visit};
    std::string cells[4][2];
    for (int side = 0; side < 2; ++side) {
        const std::uint32_t base = 10 * static_cast<std::uint32_t>(side);
        // The points are the live score itself; the rows below grow towards 38 to 51, 18 to 29 and
        // 8 to 17 at full time.
        cells[0][side] = std::to_string(points[side]);
        cells[1][side] = std::to_string(share(38 + static_cast<int>(statisticsNoise(match, base + 1) % 14), played, 48));
        cells[2][side] = std::to_string(share(18 + static_cast<int>(statisticsNoise(match, base + 2) % 12), played, 48));
        cells[3][side] = std::to_string(share(8 + static_cast<int>(statisticsNoise(match, base + 3) % 10), played, 48));
    }
    const char* const items[4] = {"得分", "篮板", "助攻", "失误"};
    for (int row = 0; row < 4; ++row) rows.push_back({cells[row][0], items[row], cells[row][1]});
    return rows;
}

std::string statisticsPage(const std::string& home, const std::string& visit, const std::vector<StatisticsRow>& rows) {
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>技术统计</title></head>\n<body>\n<table>\n";
    html += "<tr><th>" + home + "</th><th>项目</th><th>" + visit + "</th></tr>\n";
    for (const auto& row : rows) html += "<tr><td>" + row.home + "</td><td>" + row.item + "</td><td>" + row.visit + "</td></tr>\n";
    // A match that has not kicked off passes no rows and gets this line in their place.
    if (rows.empty()) html += "<tr><td colspan=\"3\">比赛开始后更新技术统计</td></tr>\n";
    return html + "</table>\n</body></html>\n";
}

bool namesMatchId(const DynamicRoute::Parts& parts) {
    const std::string& text = parts[0];
    // Eighteen digits always fit a long long, so the std::stoll in the route cannot throw. For
    // other names the server passes this route over and goes on looking.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string statisticsPageOf(const PlannedMatch& match, std::time_t now) {
    const std::int64_t minute = minutesSinceKickoff(match, now);
    // Before kick-off the page is made without asking for a match state or played minutes.
    if (minute < 0) return statisticsPage(match.home, match.visit, {});
    const MatchState state = stateAt(match, now);
    // Football has its own rows; any other sport is shown with the basketball ones.
    if (match.sport == Sport::Football) return statisticsPage(match.home, match.visit, footballRows(match, state, footballPlayed(minute)));
    return statisticsPage(match.home, match.visit, basketballRows(match, state, basketballPlayed(minute)));
}

std::string fixedStatisticsPage() {
    return statisticsPage("主队", "客队",
                          {{"9", "射门", "6"}, {"4", "射正", "2"}, {"55%", "控球率", "45%"}, {"5", "角球", "3"}, {"11", "犯规", "14"}});
}

std::vector<DynamicRoute> statisticsPageRoutes(std::shared_ptr<const SiteClock> clock) {
    return {{kStatisticsHost, "/match/*.html",
             [clock](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts& parts) {
                 const auto match = liveDayMatchOfId(std::stoll(parts[0]));
                 const std::string page = match ? statisticsPageOf(*match, clock->now()) : fixedStatisticsPage();
                 response.set_content(page, "text/html; charset=utf-8");
             },
             namesMatchId}};
}

}  // namespace site
