/*
 * Retells a planned match as numbered commentary lines and writes single lines as JSON. textLiveOf
 * plays the match through minute by minute, without regard to the current time, and textLiveUntil
 * cuts that list at a moment. Lines therefore keep their sids from one poll to the next, and later
 * polls only add to the end.
 */
#include "LiveText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace site {

namespace {

// The period's name without the running clock: "上半场 12'" → "上半场".
std::string periodKind(const MatchState& state) { return state.period.substr(0, state.period.find(' ')); }

std::string scoreLine(const PlannedMatch& match, const MatchState& state) {
    return match.home + " " + std::to_string(state.home) + "-" + std::to_string(state.visit) + " " + match.visit;
}

// Looks anywhere in the name, so "中场休息" counts as a break too.
bool isBreak(const std::string& kind) {
    return kind.find("休息") != std::string::npos || kind.find("结束") != std::string::npos;
}

}  // namespace

std::string timeText(std::time_t moment) {
    // localtime_r fills the caller's own structure, whereas localtime shares one buffer between
    // threads.
    std::tm parts{};
    localtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::optional<PlannedMatch> liveDayMatchOfId(std::int64_t id) {
    // Ids are the day's number since 1970 times 100 plus the match's place in the day; the live
    // day's days are after 2020, smaller ids are other content.
    constexpr std::int64_t kFirstDay = 18262;  // 2020-01-01
    // Keeps the day number small enough for the cast to int below, as ids may have up to 18
    // digits. The -1 of an unreadable id ends here too, since -1 / 100 is 0.
    if (id / 100 < kFirstDay || id / 100 > kFirstDay + 100000) return std::nullopt;
    // Id 2080101 gives day 20801, which is 2026-12-14.
    const SiteDay day = SiteDay{1970, 1, 1}.plus(static_cast<int>(id / 100));
    for (const auto& match : matchesOfDay(day)) {
        if (match.id == id) return match;
    }
    return std::nullopt;
}

std::vector<TextLiveEntry> textLiveOf(const PlannedMatch& match) {
    std::vector<TextLiveEntry> entries;
    int pid = 0;
    // Numbers each line by its place in the list, so sids have no gaps. `pid` is read at the time
    // of the call, so a new period must be counted before its first line is added.
    const auto add = [&](std::int64_t minute, int second, const MatchState& state, std::string text) {
        TextLiveEntry entry;
        entry.sid = static_cast<int>(entries.size()) + 1;
        entry.time = match.kickoff() + static_cast<std::time_t>(minute * 60 + second);
        entry.pid = pid;
        entry.periodText = state.begun ? periodKind(state) : "赛前";
        entry.text = std::move(text);
        entry.home = state.home;
        entry.visit = state.visit;
        entries.push_back(std::move(entry));
    };
    // Must stay the first line, ten minutes before kickoff: textLiveJson knows the welcome by sid
    // 1.
    add(-10, 0, MatchState{}, "欢迎来到" + match.league + "的文字直播：" + match.home + "对阵" + match.visit);
    MatchState previous;
    // One line a goal, even when both sides score in one minute or a goal falls in the minute a
    // period starts or ends: the goal lines then add up to the final score.
    // `period` is the state whose period the goals are told in: the one that ends, or the one
    // that starts.
    const auto addGoals = [&](std::int64_t minute, int second, const MatchState& period, const MatchState& state) {
        if (match.sport != Sport::Football) return;
        MatchState scored = period;
        scored.home = previous.home;
        scored.visit = previous.visit;
        // Goes up one goal at a time, home goals first: from 0-0 to 2-1 the lines show 1-0, 2-0
        // and 2-1.
        while (scored.home < state.home || scored.visit < state.visit) {
            const bool homeScores = scored.home < state.home;
            (homeScores ? scored.home : scored.visit) += 1;
            add(minute, second, scored, "进球！" + (homeScores ? match.home : match.visit) + "破门得分，" + scoreLine(match, scored));
        }
    };
    // The finishing minute is included, as the final line is written there.
    for (std::int64_t minute = 0; minute <= finishMinute(match.sport); ++minute) {
        const MatchState state = stateAtMinute(match, minute);
        const std::string kind = periodKind(state);
        if (kind != periodKind(previous) || !previous.begun) {
            if (state.finished) {
                // Goals of the closing minute come before the end line and still belong to the
                // period that ends.
                addGoals(minute, 0, previous, state);
                add(minute, 0, state, "全场比赛结束，" + scoreLine(match, state));
            } else if (isBreak(kind)) {
                addGoals(minute, 0, previous, state);
                add(minute, 0, state, kind + "，" + scoreLine(match, state));
            } else {
                ++pid;
                add(minute, 0, state, kind + "开始");
                // Twenty seconds after the start line, which keeps the times rising together with
                // the sids.
                addGoals(minute, 20, state, state);
            }
        } else if (match.sport == Sport::Football && (state.home != previous.home || state.visit != previous.visit)) {
            addGoals(minute, 20, state, state);
        } else if (match.sport == Sport::Basketball && minute % 3 == 0 && !isBreak(kind)) {
            // Basketball tells the standing every third minute of play instead of each basket,
            // except in minutes where the period changes.
            const std::string lead = state.home == state.visit ? "双方战平"
                                     : state.home > state.visit ? match.home + "领先"
                                                                : match.visit + "领先";
            add(minute, 30, state, lead + "，" + scoreLine(match, state));
        }
        // Needed in quiet minutes too, as the next minute compares its period and score with this
        // one.
        previous = state;
    }
    return entries;
}

std::vector<TextLiveEntry> textLiveUntil(const PlannedMatch& match, std::time_t now) {
    auto entries = textLiveOf(match);
    // Cuts at the first later line, which works because the entries are in time order. A line
    // whose time equals `now` stays.
    entries.erase(std::find_if(entries.begin(), entries.end(), [now](const auto& entry) { return entry.time > now; }),
                  entries.end());
    return entries;
}

nlohmann::ordered_json textLiveJson(const PlannedMatch& match, const TextLiveEntry& entry, const std::string& leadsHere) {
    // The live_id joins match and line: match 2080101 with sid 7 gives 2080101007. It stays unique
    // while a match has fewer than 1000 lines.
    nlohmann::ordered_json line = {
        {"live_id", match.id * 1000 + entry.sid},
        {"live_sid", entry.sid},
        {"live_pid", entry.pid},
        {"pid_text", entry.periodText},
        {"live_text", entry.text},
        {"live_time", timeText(entry.time)},
        {"room_id", 0},
        {"home_score", std::to_string(entry.home)},
        {"visit_score", std::to_string(entry.visit)},
        {"user_chn", "主播小林"},
        {"text_color", ""},
        {"score_status", 0},
    };
    if (entry.sid == 1 && !leadsHere.empty()) line["text_url"] = leadsHere + "/text-live-link";
    return line;
}

}  // namespace site
