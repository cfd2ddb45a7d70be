#pragma once

#include <cstdint>
#include <string>

// The addresses of the match-data host's files (`AppConfig` matchDomain). The match day and
// the match id are escaped as path segments, so that neither can leave its segment of the path
// ("2026-12-13" and "61" stay as they are).
namespace match_data_paths {

// The day file, a list of the day's matches, with the cache-breaking key.
std::string dayFileURL(const std::string& day);
// A basketball statistics file of one kind ("bifen", "player", ...) with the key.
std::string basketballDataURL(const std::string& day, const std::string& kind, const std::string& matchId);
// Its change code, with the key.
std::string basketballCodeURL(const std::string& day, const std::string& kind, const std::string& matchId);

// A football file of the match ("match_high_speed", "match_team_statics", "match_event",
// "match_lineup"), without key: fetched afresh on every poll.
std::string footballFileURL(const std::string& day, const std::string& file, std::int64_t matchId);

// The line-up file's change code, without key.
std::string footballLineUpCodeURL(const std::string& day, std::int64_t matchId);

}  // namespace match_data_paths
