#pragma once

#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <optional>

namespace site {

// The files of the live match day, as the site's clock shows it at `now`. The days follow the
// site's date: the schedule starts today, finished days and news go back from it.
namespace live_files {

// The schedule's first file (today and the next two days) and its more file (the two after).
nlohmann::ordered_json scheduleFirstPage(std::time_t now);
nlohmann::ordered_json scheduleMorePage(std::time_t now);

// The live list of the score host and its change code.
nlohmann::ordered_json liveList(std::time_t now);
nlohmann::ordered_json liveListCode(std::time_t now);

// A match's own file and its change code; none for an id that is not a match of the day.
std::optional<PlannedMatch> findMatch(const SiteDay& day, std::int64_t id);
nlohmann::ordered_json matchFile(const PlannedMatch& match, std::time_t now);
nlohmann::ordered_json matchCodeFile(const PlannedMatch& match, std::time_t now);
// The match's item file on the main host, which its inside page opens with.
nlohmann::ordered_json matchItem(const PlannedMatch& match);

// The finished matches of a day: final scores on the score host, the finished page's record.
nlohmann::ordered_json finishedScores(const SiteDay& day, std::time_t now);
nlohmann::ordered_json finishedRecord(const SiteDay& day, std::time_t now);

// The news of a day: previews of its matches, reports of the finished ones.
nlohmann::ordered_json newsDay(const SiteDay& day, std::time_t now);

}  // namespace live_files

}  // namespace site
