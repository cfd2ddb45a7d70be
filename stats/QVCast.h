#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One player of a line-up file, with the slot his two position codes give him on the pitch.
struct QVCastItem {
    // A code outside the lists: matches no slot.
    static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();

    std::int64_t player_id = 0;
    std::int64_t position_id = 0;
    std::optional<std::string> shirt_number;
    std::optional<std::string> status;
    std::optional<std::string> position_cn;
    std::optional<std::string> position_long_cn;
    // "替补" marks a substitute.
    std::optional<std::string> status_cn;
    std::optional<std::string> player_name_cn;
    std::optional<std::string> pic;
    std::int64_t sl_team_id = 0;
    std::int64_t age = 0;
    // Depth code ("GK", "D1", "D2", "DM", "M", "AM", "A").
    std::optional<std::string> positionX;
    // Width code ("R", "CR", "C", "CL", "L").
    std::optional<std::string> positionY;
    std::optional<std::string> pos_xy;

    // The column across the pitch, from positionY.
    std::int64_t row() const;
    // The depth band counted from the side's own goal (home players) ...
    std::int64_t sectionG() const;
    // ... and counted from the attack back to the goal (visiting players).
    std::int64_t sectionA() const;

    static const fnd::ModelMap<QVCastItem>& map();
};

// A line-up file as the line-up page reads it: the players of each team by team id, the coaches
// by team id, and the whole reply (each team's formation text is a top-level member named by
// the team's id).
class QVCast {
public:
    using Players = std::map<std::string, std::vector<QVCastItem>>;

    std::int64_t matchId = 0;
    std::int64_t code = 0;
    std::optional<std::string> create_time;
    std::int64_t formation = 0;
    std::map<std::string, std::string> coach;
    fnd::Json originDict;

    const Players& data() const { return data_; }
    // Each member of `dic` becomes that team's list of players, in the file's order; a member
    // that is not a list gives the team no players, elements that are not dictionaries are skipped.
    void setData(const fnd::Json& dic);
    void setOriginDict(const fnd::Json& reply) { originDict = reply; }
    // The formation text stored under a team id ("4-4-2"); empty when there is none.
    std::string formationOfTeam(const std::string& teamId) const;

    static const fnd::ModelMap<QVCast>& map();

private:
    Players data_;
    fnd::Json rawData_;
    const fnd::Json& rawData() const { return rawData_; }
};
