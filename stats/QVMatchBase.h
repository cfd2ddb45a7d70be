#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <optional>
#include <string>

// The match fields of a football match-info file; the line-up page reads the team names and ids.
struct QVMatchData {
    std::optional<std::string> Score1;
    std::optional<std::string> Score2;
    std::optional<std::string> period;
    std::optional<std::string> date;
    std::optional<std::string> time;
    std::optional<std::string> period_cn;
    std::optional<std::string> status;
    std::optional<std::string> status_cn;
    std::optional<std::string> Team1;
    std::optional<std::string> Team2;
    std::optional<std::string> Team1Id;
    std::optional<std::string> Team2Id;
    std::optional<std::string> home_logo;
    std::optional<std::string> away_logo;
    std::optional<std::string> minutes;
    std::optional<std::string> HalfScore1;
    std::optional<std::string> HalfScore2;

    static const fnd::ModelMap<QVMatchData>& map();
};

// A football match-info file as the line-up page reads it.
struct QVMatchBase {
    std::optional<std::string> match_id;
    std::int64_t code = 0;
    std::optional<QVMatchData> data;

    static const fnd::ModelMap<QVMatchBase>& map();
};
