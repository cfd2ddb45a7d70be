#pragma once

#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <optional>
#include <string>

namespace site {

// The match-data host's basketball files of the live match day: the day file listing the
// basketball matches, and per match six statistics files with their change codes. A running
// match moves through a handful of snapshots per kind with the site's clock (the score by
// period every minute, the others every eight minutes of the match); a kind's code moves only
// when its snapshot changes. Before the tip-off every code is 0 and there are no files.
namespace match_data {

// "bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt".
bool isBasketballKind(const std::string& kind);

// The basketball matches of the day: {"team_a", "team_b", "id"}.
nlohmann::ordered_json dayFile(const SiteDay& day);

// The change code of a kind of the match at `now`.
std::int64_t kindCode(const PlannedMatch& match, const std::string& kind, std::time_t now);
// The file of a kind of the match at `now` ({"id", "code", "data"}); none before the tip-off.
std::optional<nlohmann::ordered_json> kindFile(const PlannedMatch& match, const std::string& kind, std::time_t now);

// The names of the match's players of one side (the last one comes on in the third quarter).
std::vector<std::string> playerNames(const PlannedMatch& match, bool host);

}  // namespace match_data

}  // namespace site
