#pragma once

#include "LiveDay.h"

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace site {

// The match-data host's football files of the live match day, per match: the match info, the
// two teams' statistics and the events, which follow the site's clock (goals as the score has
// them, a card and a substitution on fixed minutes), and the line-up. The matches of
// "银河超级联赛" come with formations (4-4-2 at home, 4-3-3 away); the others' line-ups have none.
// The first match of "北境甲级联赛" answers its match info with a refusal.
namespace football_data {

// "match_high_speed", "match_team_statics", "match_event", "match_lineup".
bool isFootballFile(const std::string& file);
// The file of the match at `now`; none for other names.
std::optional<nlohmann::ordered_json> footballFile(const PlannedMatch& match, const std::string& file, std::time_t now);

// A team's id on the match-data host, a decimal text.
std::string teamId(const std::string& team);
// The names of a team's players: eleven starters, then the substitutes.
std::vector<std::string> playerNames(const std::string& team);
// The text of the fixed yellow card's event and the minute it is shown with.
std::string cardEventText(const PlannedMatch& match);
int cardMinute();

}  // namespace football_data

}  // namespace site
