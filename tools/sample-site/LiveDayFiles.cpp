/*
 * Turns planned matches and a moment `now` into the JSON values of the live match day. The
 * builders over whole days walk matchesOfDay, and those that depend on time ask stateAt or the
 * change-code functions what holds at `now`. Nothing is stored here between calls, so `now` has to
 * come from the caller each time. The ordered JSON type keeps the keys in the order they are
 * written below.
 */
#include "LiveDayFiles.h"

#include <nlohmann/json.hpp>

namespace site::live_files {

namespace {

using Json = nlohmann::ordered_json;

// The choice is football or everything else: a further Sport value would get the basketball word
// here, in sportLabel and in newsSportWord until all three are extended.
const char* sportWord(Sport sport) { return sport == Sport::Football ? "football" : "basketball"; }
const char* sportLabel(Sport sport) { return sport == Sport::Football ? "足球" : "篮球"; }
// The news files' sport words.
const char* newsSportWord(Sport sport) { return sport == Sport::Football ? "zuqiu" : "nba"; }

// An empty text tells a match that has not begun from one standing at 0-0: score 0 gives "" before
// the start and "0" after it.
std::string scoreText(const MatchState& state, int score) { return state.begun ? std::to_string(score) : ""; }

std::string matchTitle(const PlannedMatch& match) {
    const std::string title = match.league + " " + match.home + "-" + match.visit;
    return match.important ? "<b>" + title + "</b>" : title;
}

// The order is sport, league, home, visit. finishedRecord builds its own shorter label from the
// first two.
std::string labelOf(const PlannedMatch& match) {
    return std::string(sportLabel(match.sport)) + "," + match.league + "," + match.home + "," + match.visit;
}

// The period goes out just as the state gives it, whereas liveEntry puts its own words in place of
// it before the start.
Json scheduleEntry(const PlannedMatch& match, std::time_t now) {
    const MatchState state = stateAt(match, now);
    const std::string id = std::to_string(match.id);
    return {
        {"id", id},
        {"more_id", "9" + id},
        {"sdate", match.day.text()},
        {"time", match.kickoffText()},
        {"title", matchTitle(match)},
        {"url", match.itemPath()},
        {"keywords", "直播 集锦"},
        {"pinglun", "pl_" + id},
        {"type", sportWord(match.sport)},
        {"lable", labelOf(match)},
        {"home_team", match.home},
        {"visit_team", match.visit},
        {"home_logo", match.homeLogo},
        {"visit_logo", match.visitLogo},
        {"home_score", scoreText(state, state.home)},
        {"visit_score", scoreText(state, state.visit)},
        {"period_cn", state.period},
    };
}

// A live entry: what the score host knows of a match now.
Json liveEntry(const PlannedMatch& match, std::time_t now) {
    // One state serves both scores and the period, so they belong to the same moment. The code is
    // written as text here, while matchCodeFile sends the same value as a number.
    const MatchState state = stateAt(match, now);
    return {
        {"id", std::to_string(match.id)},
        {"sdate", match.day.text()},
        {"time", match.kickoffText()},
        {"type", sportWord(match.sport)},
        {"home_team", match.home},
        {"visit_team", match.visit},
        {"home_score", scoreText(state, state.home)},
        {"visit_score", scoreText(state, state.visit)},
        {"period_cn", state.begun ? state.period : "未开始"},
        {"start", match.day.text() + " " + match.kickoffText()},
        {"code", std::to_string(matchChangeCode(match, now))},
    };
}

// Covers the days first + 0 to first + count - 1. A day without matches still gets its entry.
Json scheduleDays(const SiteDay& first, int count, std::time_t now) {
    Json days = Json::array();
    for (int offset = 0; offset < count; ++offset) {
        const SiteDay day = first.plus(offset);
        // An explicit array, so that a day without matches is written as [] and not as null.
        Json list = Json::array();
        for (const auto& match : matchesOfDay(day)) list.push_back(scheduleEntry(match, now));
        days.push_back({{"formatDate", day.text()}, {"date", day.chineseText()}, {"list", std::move(list)}});
    }
    return days;
}

}  // namespace

// Takes offsets 0 to 2, and scheduleMorePage goes on at offset 3. The two numbers must change
// together, or days are repeated or left out between the files.
Json scheduleFirstPage(std::time_t now) { return scheduleDays(SiteDay::containing(now), 3, now); }

Json scheduleMorePage(std::time_t now) { return scheduleDays(SiteDay::containing(now).plus(3), 2, now); }

// Only the matches of the site day that contains `now` are candidates; isOnLiveList then decides
// for each of them.
Json liveList(std::time_t now) {
    Json list = Json::array();
    for (const auto& match : matchesOfDay(SiteDay::containing(now))) {
        if (isOnLiveList(match, now)) list.push_back(liveEntry(match, now));
    }
    // The same function feeds liveListCode, so for one `now` the list and the small code file
    // carry equal codes and a poller can compare them.
    return {{"code", liveListChangeCode(now)}, {"list", std::move(list)}};
}

Json liveListCode(std::time_t now) { return {{"code", liveListChangeCode(now)}}; }

// Gives back a copy, so the caller does not depend on the day's list. An id belonging to another
// day finds nothing, even if that match exists.
std::optional<PlannedMatch> findMatch(const SiteDay& day, std::int64_t id) {
    for (const auto& match : matchesOfDay(day)) {
        if (match.id == id) return match;
    }
    return std::nullopt;
}

// Starts from the live list's entry, so the fields both files share cannot drift apart, and
// appends four keys behind them.
Json matchFile(const PlannedMatch& match, std::time_t now) {
    Json entry = liveEntry(match, now);
    entry["title"] = matchTitle(match);
    entry["lable"] = labelOf(match);
    entry["home_logo"] = match.homeLogo;
    entry["visit_logo"] = match.visitLogo;
    return entry;
}

Json matchCodeFile(const PlannedMatch& match, std::time_t now) { return {{"code", matchChangeCode(match, now)}}; }

namespace {

// A room for each side's fans; the important basketball match has a single room for everyone.
Json roomsOf(const PlannedMatch& match) {
    // Both conditions count: an important football match still has two rooms. Room ids start at
    // "1" for every match, so they are unique only within one match.
    if (match.sport == Sport::Basketball && match.important) {
        return Json::array({{{"id", "1"}, {"name", match.home + " vs " + match.visit + " 观赛房"}}});
    }
    return Json::array({{{"id", "1"}, {"name", match.home + "球迷房"}}, {{"id", "2"}, {"name", match.visit + "球迷房"}}});
}

}  // namespace

// Takes no `now`: scores and period are absent, and the content depends on the plan alone. The
// title is plain text, without the bold tags matchTitle may add.
Json matchItem(const PlannedMatch& match) {
    const std::string id = std::to_string(match.id);
    return {
        {"match_id", id},
        {"title", match.home + " vs " + match.visit},
        {"labels", labelOf(match)},
        {"txt_live", true},
        {"match_format_date", match.day.text()},
        {"createtime", match.day.text() + " " + match.kickoffText() + ":00"},
        {"match_time", match.kickoffText()},
        {"filename", match.commentKey()},
        {"guess", "http://guess.qv.quorvex.test/guess/?match_id=" + id},
        {"rooms", roomsOf(match)},
        {"league", {{"name_cn", match.league}}},
        {"disable_comment", 0},
        {"channel", Json::array({{{"name", "高清直播"}, {"url", "http://web.qv.quorvex.test/live/" + id + ".html"}}})},
        {"link", Json::array()},
        {"info", Json::array()},
    };
}

Json finishedScores(const SiteDay& day, std::time_t now) {
    Json list = Json::array();
    for (const auto& match : matchesOfDay(day)) {
        const MatchState state = stateAt(match, now);
        // From here on the match is over, so the scores are written directly and need no empty
        // form as in scoreText.
        if (!state.finished) continue;
        list.push_back({{"id", std::to_string(match.id)},
                        {"home_score", std::to_string(state.home)},
                        {"visit_score", std::to_string(state.visit)},
                        {"period_cn", state.period}});
    }
    return {{"list", std::move(list)}};
}

// Ids are numbers in this record but text in finishedScores. A day with no finished match still
// yields its date and an empty list.
Json finishedRecord(const SiteDay& day, std::time_t now) {
    Json list = Json::array();
    for (const auto& match : matchesOfDay(day)) {
        const MatchState state = stateAt(match, now);
        if (!state.finished) continue;
        const std::string id = std::to_string(match.id);
        // Replays are put up for the important matches only.
        const std::string tag = match.important ? ",集锦,录像," : ",集锦,";
        // The tag begins and ends with a comma, so its first and last words also stand between
        // commas; the label has no such outer commas.
        list.push_back({
            {"saishi_id", match.id},
            {"title", match.home + " " + std::to_string(state.home) + "-" + std::to_string(state.visit) + " " + match.visit},
            {"home_team", match.home},
            {"visit_team", match.visit},
            {"home_logo", match.homeLogo},
            {"visit_logo", match.visitLogo},
            {"type", sportWord(match.sport)},
            {"sdate", match.day.text()},
            {"stime", match.kickoffText()},
            {"url", match.itemPath()},
            {"model", "live"},
            {"label", std::string(sportLabel(match.sport)) + "," + match.league},
            {"tag", tag},
            {"jijin_url", "/video/jijin/" + id + ".htm"},
            {"jijin_id", match.id},
            {"jijin_title", match.home + "vs" + match.visit + "全场集锦"},
        });
    }
    return {{"date", day.text()}, {"list", std::move(list)}};
}

Json newsDay(const SiteDay& day, std::time_t now) {
    Json items = Json::array();
    int number = 0;
    for (const auto& match : matchesOfDay(day)) {
        // Counted before the skip and over all matches, finished or not: of five matches the
        // first, third and fifth get news. The same matches are therefore chosen before and after
        // they end.
        ++number;
        // A news item for every other match of the day.
        if (number % 2 == 0) continue;
        const MatchState state = stateAt(match, now);
        // A match in play still has the preview title; only a finished one gets the score, as in
        // "A2-1B" after the league. The address below stays the same when the title changes.
        const std::string title =
            state.finished ? match.league + "：" + match.home + std::to_string(state.home) + "-" +
                                 std::to_string(state.visit) + match.visit
                           : match.league + "前瞻：" + match.home + "主场迎战" + match.visit;
        items.push_back({{"title", title},
                         {"url", "/news/" + day.text() + "/" + std::to_string(match.id) + ".htm"},
                         {"label", labelOf(match)},
                         {"type", newsSportWord(match.sport)},
                         {"model", "news"}});
    }
    // The bare array is the whole file, with no object or "list" key around it.
    return items;
}

}  // namespace site::live_files
