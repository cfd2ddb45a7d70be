/*
 * Plans a day's matches and tells the state of each at any minute, without a random source.
 * matchesOfDay turns the league table and the day number into eight matches with ids and seeds;
 * goals and points are then drawn from the seed through scramble. Callers go from a moment to
 * whole minutes since the kick-off and from there to a MatchState. The change codes replay those
 * states minute by minute and count the differences, so a change to how states are built changes
 * the codes too.
 */
#include "LiveDay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace site {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

year_month_day calendarOf(const SiteDay& siteDay) {
    return year_month_day{year{siteDay.year}, month{static_cast<unsigned>(siteDay.month)},
                          day{static_cast<unsigned>(siteDay.day)}};
}

SiteDay siteDayOf(const year_month_day& date) {
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// A fixed scramble of two numbers: the same match plays the same way in every run.
std::uint32_t scramble(std::uint32_t seed, std::uint32_t index) {
    // Each use takes its own range of indexes: 100 and 101 for the goal counts, from 200 for goal
    // minutes, from 300 and 400 for basketball points. A new use needs a free range, or its
    // numbers would follow those of an existing one.
    std::uint64_t x = (static_cast<std::uint64_t>(seed) << 32) ^ (index * 0x9E3779B97F4A7C15ull);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x);
}

struct Team {
    const char* name;
    const char* logo;
};

// The arrays of two belong to the day's two pairings, in the order pairingsOfDay returns them, not
// to the teams.
struct League {
    const char* name;
    Sport sport;
    std::array<Team, 4> teams;
    // The latest kick-off in the table, 21:45 in football, leaves the live list 135 minutes later,
    // at 24:00. A later one would run past midnight, where liveListChangeCode looks only at the
    // new day's matches.
    std::array<int, 2> kickoffMinutes;
    std::array<bool, 2> important;
    bool onLiveFeed;
    std::array<MatchFileKind, 2> files;
};

const std::array<League, 4>& leagues() {
    static const std::array<League, 4> all = {{
        {"银河超级联赛",
         Sport::Football,
         {{{"江东流星", "fb_jdlx"}, {"松原铁卫", "fb_sytw"}, {"临海蓝鲸", "fb_lhlj"}, {"东湾海燕", "fb_dwhy"}}},
         {19 * 60 + 30, 21 * 60 + 45},
         {true, false},
         true,
         {MatchFileKind::Served, MatchFileKind::Served}},
        // The live feed does not cover this league: its begun matches are fetched one by one.
        {"北境甲级联赛",
         Sport::Football,
         {{{"北林白鹿", "fb_blbl"}, {"石港钢锤", "fb_sggc"}, {"落霞红隼", "fb_lxhs"}, {"西岭山鹰", "fb_xlsy"}}},
         {13 * 60, 15 * 60 + 30},
         {false, false},
         false,
         {MatchFileKind::FailsOnce, MatchFileKind::Missing}},
        {"星河联赛",
         Sport::Basketball,
         {{{"海城飞鲨", "bk_hcfs"}, {"云岭雪豹", "bk_ylxb"}, {"金港火凤", "bk_jghf"}, {"河阳战马", "bk_hyzm"}}},
         {11 * 60, 20 * 60},
         {false, true},
         true,
         {MatchFileKind::Served, MatchFileKind::Served}},
        {"东岸联赛",
         Sport::Basketball,
         {{{"青川猛犸", "bk_qcmm"}, {"白沙海鹰", "bk_bshy"}, {"南湖巨人", "bk_nhjr"}, {"东城雷鸣", "bk_dclm"}}},
         {10 * 60, 17 * 60},
         {false, false},
         true,
         {MatchFileKind::Missing, MatchFileKind::Served}},
    }};
    return all;
}

// The pairings of a four-team league: three rounds in turn, the first team of each pairing at
// home, so that the demo and the end-to-end runs find the first team of a league at home on any
// date.
std::array<std::array<int, 2>, 2> pairingsOfDay(std::int64_t dayNumber) {
    static const std::array<std::array<std::array<int, 2>, 2>, 3> rounds = {{
        {{{0, 1}, {2, 3}}},
        {{{0, 2}, {1, 3}}},
        {{{0, 3}, {1, 2}}},
    }};
    // The second remainder lifts days before 1970 into range: day -1 gives round 2, day 20800
    // gives round 1.
    return rounds[static_cast<std::size_t>(((dayNumber % 3) + 3) % 3)];
}

// Football: 45 minutes, a 15-minute break, 45 minutes; `played` is the play minutes done.
MatchState footballState(const PlannedMatch& match, std::int64_t minute) {
    MatchState state;
    state.begun = true;
    int played = 0;
    char text[32];
    if (minute < 45) {
        played = static_cast<int>(minute);
        std::snprintf(text, sizeof text, "上半场 %d'", played + 1);
        state.period = text;
    } else if (minute < 60) {
        played = 45;
        state.period = "中场休息";
    } else if (minute < finishMinute(Sport::Football)) {
        // The break is taken out: minute 75 has 60 play minutes done and is shown as the 61st.
        played = 45 + static_cast<int>(minute - 60);
        std::snprintf(text, sizeof text, "下半场 %d'", played + 1);
        state.period = text;
    } else {
        played = 90;
        state.finished = true;
        state.period = "完场";
    }
    for (int side = 0; side < 2; ++side) {
        for (const int goalMinute : footballGoalMinutes(match, side == 0)) {
            // A goal shows once its play minute is over: one in play minute 12 when 13 are played,
            // one in minute 89 only in the final state, where 90 are played.
            if (goalMinute < played) ++(side == 0 ? state.home : state.visit);
        }
    }
    return state;
}

// Basketball: four quarters of 12 minutes with short breaks and a half-time.
MatchState basketballState(const PlannedMatch& match, std::int64_t minute) {
    struct Stretch {
        int from;
        int quarter;  // 0: a break
        int playedBefore;
        const char* breakText;
    };
    // The starts must rise, since the loop below keeps the last stretch already begun. The start
    // of the last one must equal finishMinute for basketball, or the period text and the finished
    // flag would disagree.
    static const std::array<Stretch, 8> stretches = {{
        {0, 1, 0, nullptr},
        {12, 0, 12, "第1节结束"},
        {14, 2, 12, nullptr},
        {26, 0, 24, "中场休息"},
        {41, 3, 24, nullptr},
        {53, 0, 36, "第3节结束"},
        {55, 4, 36, nullptr},
        {67, 0, 48, "完场"},
    }};
    const Stretch* current = &stretches.front();
    for (const auto& stretch : stretches) {
        if (minute >= stretch.from) current = &stretch;
    }
    MatchState state;
    state.begun = true;
    int played = current->playedBefore;
    if (current->quarter > 0) {
        // Minute 20 lies in the stretch from 14: 6 minutes into quarter 2, 18 played in all, and
        // 06:00 left on the clock.
        const int inQuarter = static_cast<int>(minute - current->from);
        played += inQuarter;
        char text[32];
        std::snprintf(text, sizeof text, "第%d节 %02d:00", current->quarter, 12 - inQuarter);
        state.period = text;
    } else {
        state.period = current->breakText;
    }
    // Adds up every minute played so far, 0 to 4 points a side each, so a score never falls and
    // stands still in the breaks.
    for (int playMinute = 0; playMinute < played; ++playMinute) {
        state.home += static_cast<int>(scramble(match.seed, 300 + playMinute) % 5);
        state.visit += static_cast<int>(scramble(match.seed, 400 + playMinute) % 5);
    }
    state.finished = minute >= finishMinute(Sport::Basketball);
    // A basketball game is not drawn: the home side wins a tied game in the last seconds.
    if (state.finished && state.home == state.visit) state.home += 2;
    return state;
}

}  // namespace

SiteDay SiteDay::containing(std::time_t moment) {
    std::tm parts{};
    localtime_r(&moment, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

bool SiteDay::parse(const std::string& text, SiteDay& out) {
    int y = 0;
    int m = 0;
    int d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    const SiteDay parsed{y, m, d};
    // sscanf also takes blanks, as in "2026- 1- 2"; comparing with the text written back refuses
    // those, and ok() refuses days such as 2026-02-30. On failure `out` keeps its value.
    if (!calendarOf(parsed).ok() || parsed.text() != text) return false;
    out = parsed;
    return true;
}

std::int64_t SiteDay::number() const {
    return std::chrono::sys_days{calendarOf(*this)}.time_since_epoch().count();
}

SiteDay SiteDay::plus(int days) const {
    // Adding to the day count carries over months and years: 2026-12-31 plus 1 is 2027-01-01.
    return siteDayOf(year_month_day{std::chrono::sys_days{calendarOf(*this)} + std::chrono::days{days}});
}

std::string SiteDay::text() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

std::string SiteDay::compactText() const {
    char out[16];
    std::snprintf(out, sizeof out, "%04d%02d%02d", year, month, day);
    return out;
}

std::string SiteDay::chineseText() const {
    static const std::array<const char*, 7> weekdays = {"星期日", "星期一", "星期二", "星期三",
                                                         "星期四", "星期五", "星期六"};
    const std::chrono::weekday weekday{std::chrono::sys_days{calendarOf(*this)}};
    return std::to_string(month) + "月" + std::to_string(day) + "日 " + weekdays[weekday.c_encoding()];
}

std::time_t SiteDay::at(int minuteOfDay) const {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = minuteOfDay / 60;
    parts.tm_min = minuteOfDay % 60;
    // With -1 mktime itself finds out whether daylight saving time holds at that moment.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::time_t recentMomentOfToday(const SiteDay& today, std::time_t now, int index, int minutesApart) {
    constexpr std::time_t kMostItemsOfADay = 64;
    const std::time_t start = today.at(0);
    // At 00:16 there are 960 seconds to share, so items written 10 minutes apart get a step of 960
    // / 64 = 15 seconds: item 0 lies 15 seconds back, item 63 at midnight, and further ones are
    // held there.
    const std::time_t step = std::min<std::time_t>(minutesApart * 60, (now - start) / kMostItemsOfADay);
    return std::max(start, now - (index + 1) * step);
}

std::string PlannedMatch::kickoffText() const {
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d", kickoffMinute / 60 % 100, kickoffMinute % 60);
    return out;
}

std::string PlannedMatch::itemPath() const {
    return std::string(sport == Sport::Basketball ? "/quorvex/nba/" : "/quorvex/") + day.compactText() + "/" +
           std::to_string(id) + ".htm";
}

std::string PlannedMatch::commentKey() const {
    return std::string(sport == Sport::Basketball ? "quorvex-nba-" : "quorvex-") + day.compactText() + "-" + std::to_string(id);
}

std::vector<PlannedMatch> matchesOfDay(const SiteDay& day) {
    const std::int64_t dayNumber = day.number();
    std::vector<PlannedMatch> matches;
    for (const auto& league : leagues()) {
        const auto pairs = pairingsOfDay(dayNumber);
        for (std::size_t slot = 0; slot < pairs.size(); ++slot) {
            PlannedMatch match;
            match.day = day;
            match.sport = league.sport;
            match.league = league.name;
            match.home = league.teams[static_cast<std::size_t>(pairs[slot][0])].name;
            match.visit = league.teams[static_cast<std::size_t>(pairs[slot][1])].name;
            match.homeLogo = league.teams[static_cast<std::size_t>(pairs[slot][0])].logo;
            match.visitLogo = league.teams[static_cast<std::size_t>(pairs[slot][1])].logo;
            match.kickoffMinute = league.kickoffMinutes[slot];
            match.important = league.important[slot];
            match.onLiveFeed = league.onLiveFeed;
            match.file = league.files[slot];
            matches.push_back(match);
        }
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const PlannedMatch& a, const PlannedMatch& b) { return a.kickoffMinute < b.kickoffMinute; });
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Ids follow the order of the kick-offs, so they can be given only after the sort:
        // 2026-12-13 is day 20800 and has the matches 2080001 to 2080008. The seed comes from the
        // id, so moving a kick-off past another one in the table also changes scores and comments.
        matches[i].id = dayNumber * 100 + static_cast<std::int64_t>(i) + 1;
        matches[i].seed = static_cast<std::uint32_t>(matches[i].id);
    }
    return matches;
}

std::vector<int> footballGoalMinutes(const PlannedMatch& match, bool home) {
    const int side = home ? 0 : 1;
    // A side scores 0 to 3 goals. Two of them may fall into the same minute, and both count.
    const std::uint32_t goals = scramble(match.seed, 100 + static_cast<std::uint32_t>(side)) % 4;
    std::vector<int> minutes;
    for (std::uint32_t goal = 0; goal < goals; ++goal) {
        minutes.push_back(static_cast<int>(scramble(match.seed, 200 + static_cast<std::uint32_t>(side) * 10 + goal) % 90));
    }
    return minutes;
}

// Football takes 45 + 15 + 45 minutes; basketball takes four quarters of 12 and breaks of 2, 15
// and 2.
int finishMinute(Sport sport) { return sport == Sport::Football ? 105 : 67; }

std::int64_t minutesSinceKickoff(const PlannedMatch& match, std::time_t now) {
    const std::int64_t seconds = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(match.kickoff());
    // Rounds down before the kick-off too: 1 second before it is minute -1, 61 seconds before it
    // is minute -2. Plain division would give 0 for the last 59 seconds, and the match would begin
    // early.
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

MatchState stateAtMinute(const PlannedMatch& match, std::int64_t minute) {
    // The two state functions expect a minute from 0 on; earlier ones get the default state, not
    // begun and without a period text.
    if (minute < 0) return {};
    return match.sport == Sport::Football ? footballState(match, minute) : basketballState(match, minute);
}

MatchState stateAt(const PlannedMatch& match, std::time_t now) {
    return stateAtMinute(match, minutesSinceKickoff(match, now));
}

bool isOnLiveList(const PlannedMatch& match, std::time_t now) {
    if (!match.onLiveFeed) return false;
    const std::time_t from = match.kickoff() - 60 * 60;
    const std::time_t until = match.kickoff() + (finishMinute(match.sport) + 30) * 60;
    // The end is not included: a football match of 19:30 is listed from 18:30 until just before
    // 21:45.
    return now >= from && now < until;
}

std::int64_t matchChangeCode(const PlannedMatch& match, std::time_t now) {
    // A finished match no longer changes, so the replay stops at the finish. Before the kick-off
    // `last` is negative, the loop is skipped and the code is 1.
    const std::int64_t last = std::min<std::int64_t>(minutesSinceKickoff(match, now), finishMinute(match.sport));
    std::int64_t changes = 0;
    MatchState previous = stateAtMinute(match, -1);
    for (std::int64_t minute = 0; minute <= last; ++minute) {
        MatchState state = stateAtMinute(match, minute);
        // For basketball at minute 13, twelve clock texts and the change to the break make 13
        // changes and the code 14; minute 13 repeats minute 12 and adds nothing.
        if (state != previous) ++changes;
        previous = std::move(state);
    }
    return 1 + changes;
}

std::int64_t liveListChangeCode(std::time_t now) {
    const SiteDay today = SiteDay::containing(now);
    // A new day starts a new series of codes.
    std::int64_t code = (today.number() % 10000) * 100000 + 1;
    for (const auto& match : matchesOfDay(today)) {
        if (!match.onLiveFeed) continue;
        const bool entered = now >= match.kickoff() - 60 * 60;
        // Leaving adds another 1 instead of taking back the one for entering, so the code does not
        // return to a value it had earlier that day.
        const bool left = entered && !isOnLiveList(match, now);
        code += (entered ? 1 : 0) + (left ? 1 : 0) + matchChangeCode(match, now) - 1;
    }
    return code;
}

}  // namespace site
