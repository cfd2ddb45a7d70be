#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace site {

// A calendar day in the site's local zone.
struct SiteDay {
    int year = 1970;
    int month = 1;
    int day = 1;

    static SiteDay containing(std::time_t moment);
    // Parses "yyyy-MM-dd"; false when the text is not a real day.
    static bool parse(const std::string& text, SiteDay& out);

    // Days since 1970-01-01.
    std::int64_t number() const;
    SiteDay plus(int days) const;
    std::string text() const;           // "2026-12-13"
    std::string compactText() const;    // "20261213"
    std::string chineseText() const;    // "12月13日 星期日"
    // The moment of a local time of this day.
    std::time_t at(int minuteOfDay) const;

    bool operator==(const SiteDay&) const = default;
};

// The moment of today's item `index` (0 newest) of items written `minutesApart` apart up to `now`.
// Just after midnight the items crowd into the minutes since it, so that today's files never
// hold times of yesterday; the order stays newest first.
std::time_t recentMomentOfToday(const SiteDay& today, std::time_t now, int index, int minutesApart);

enum class Sport { Football, Basketball };

// How the score host answers a match's own files.
enum class MatchFileKind { Served, Missing, FailsOnce };

// One match of the site's fictional leagues on a given day.
struct PlannedMatch {
    SiteDay day;
    std::int64_t id = 0;
    Sport sport = Sport::Football;
    std::string league;
    std::string home;
    std::string visit;
    std::string homeLogo;
    std::string visitLogo;
    int kickoffMinute = 0;  // local minute of the day
    bool important = false;
    // The live feed covers this league; the others' matches are only in their own files.
    bool onLiveFeed = true;
    MatchFileKind file = MatchFileKind::Served;
    std::uint32_t seed = 0;

    std::time_t kickoff() const { return day.at(kickoffMinute); }
    std::string kickoffText() const;  // "19:30"
    // The match's item path. The client opens a path holding "/quorvex" as a live match and takes
    // "/nba/" in it for basketball: "/quorvex/<day>/<id>.htm" for football and
    // "/quorvex/nba/<day>/<id>.htm" for basketball.
    std::string itemPath() const;
    // The key of the match's comment room: plain letters, digits and "-", as comment file names
    // must be: "quorvex-<day>-<id>" for football and "quorvex-nba-<day>-<id>" for basketball.
    std::string commentKey() const;
};

// The state of a match at some minute: the period text and the scores.
struct MatchState {
    bool begun = false;
    bool finished = false;
    std::string period;  // "上半场 12'", "中场休息", "第3节 05:00", "完场"; empty before the start
    int home = 0;
    int visit = 0;

    bool operator==(const MatchState&) const = default;
};

// The day's matches, the same for every run: two leagues of football and two of basketball.
std::vector<PlannedMatch> matchesOfDay(const SiteDay& day);

// Whole minutes from the kick-off to `now` (negative before it).
std::int64_t minutesSinceKickoff(const PlannedMatch& match, std::time_t now);
MatchState stateAtMinute(const PlannedMatch& match, std::int64_t minute);
MatchState stateAt(const PlannedMatch& match, std::time_t now);
// The play minutes (0 to 89) in which a football side scores, in no particular order.
std::vector<int> footballGoalMinutes(const PlannedMatch& match, bool home);
// The minute from which a match is over.
int finishMinute(Sport sport);

// A match is on the live list from an hour before its start until half an hour after its end,
// when its league is on the live feed.
bool isOnLiveList(const PlannedMatch& match, std::time_t now);

// Change codes: they move exactly when the file they stand for changes.
std::int64_t matchChangeCode(const PlannedMatch& match, std::time_t now);
std::int64_t liveListChangeCode(std::time_t now);

}  // namespace site
