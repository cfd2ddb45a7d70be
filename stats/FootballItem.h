#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <optional>
#include <string>

// One football match's info from the match-data host's match-info file.
class FootballItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<std::string> infoID;
    std::int64_t infoCode = 0;
    std::optional<std::string> infoScore1;
    std::optional<std::string> infoScore2;
    std::optional<std::string> infoPeriod;
    std::optional<std::string> infoDate;
    std::optional<std::string> infoTime;
    std::optional<std::string> infoPeriod_cn;
    // 3: the match has ended.
    std::int64_t infoStatuss = 0;
    std::optional<std::string> infoStatus_cn;
    std::optional<std::string> infoTeam1;
    std::optional<std::string> infoTeam2;
    // The team ids that decide the sides (kept only when given as texts).
    std::optional<std::string> infoTeam1_ID;
    std::optional<std::string> infoTeam2_ID;
    std::optional<std::string> infoHome_logo;
    std::optional<std::string> infoAway_logo;
    std::optional<std::string> infoMinutes;
    std::optional<std::string> infoHalfScore1;
    std::optional<std::string> infoHalfScore2;
};
