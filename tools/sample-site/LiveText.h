#pragma once

#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace site {

// One text-live line of a match of the live day: what the commentator writes at a moment.
struct TextLiveEntry {
    int sid = 0;  // 1, 2, ... in time order
    std::time_t time = 0;
    int pid = 0;  // the period's number (0 before the start)
    std::string periodText;
    std::string text;
    int home = 0;
    int visit = 0;
};

// "yyyy-MM-dd HH:mm:ss" in local time, as the site's files write moments.
std::string timeText(std::time_t moment);

// The match of the live day with this id (the id names its day), or none.
std::optional<PlannedMatch> liveDayMatchOfId(std::int64_t id);

// Every line of a match, the same in every run: a welcome before the start, each period's start
// and end, each goal (football) or the score every few minutes (basketball), the final whistle.
std::vector<TextLiveEntry> textLiveOf(const PlannedMatch& match);
// The lines written by `now`.
std::vector<TextLiveEntry> textLiveUntil(const PlannedMatch& match, std::time_t now);

// With `leadsHere`, the welcome line (the first) links there.
nlohmann::ordered_json textLiveJson(const PlannedMatch& match, const TextLiveEntry& entry, const std::string& leadsHere = {});

}  // namespace site
