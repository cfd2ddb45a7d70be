#pragma once

#include "stats/BifenEnvelope.h"

#include <optional>

// One team's extras: fast-break and paint points, points off turnovers, biggest lead, fouls.
class ZScoreTeam : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::int64_t infoTeamID = 0;
    std::string infoColor;
    std::string infoArea;
    std::int64_t infoScore = 0;
    std::string infoFull_timeouts;
    std::string infoShort_timeouts;
    std::int64_t infoTeam_fouls = 0;
    std::int64_t infoFast_points = 0;
    std::int64_t infoPoints_paint = 0;
    std::int64_t infoOff_turnovers = 0;
    std::int64_t infoBiggest = 0;
    std::int64_t infoTec_fouls = 0;
    std::int64_t infoDisqualfications = 0;
    std::int64_t infoEjections = 0;
    std::string infoTeam_name;
    std::int64_t infoFlag = 0;
};

// The extras of both teams (statistics kind "score_team").
class BifenScoreTeam : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<ZScoreTeam> itemHost;
    std::optional<ZScoreTeam> itemVisit;
};
