#pragma once

#include "stats/BifenEnvelope.h"

#include <vector>

// One line of the team comparison: its label and the team's value as the server wrote it.
class StateTeamItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string infoName;
    std::string infoPoints;
};

// The team comparison of both teams (statistics kind "stats_team").
class BIfenStateTeam : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // One line per element of a list that is an object without "team_id", in order.
    static std::vector<StateTeamItem> getScoreRankList(const fnd::Json& value);

    std::string itemHostTeamName;
    std::string itemVisitTeamName;
    std::vector<StateTeamItem> itemStateListHost;
    std::vector<StateTeamItem> itemStateListVisit;
    // The eight comparison labels once the file had content.
    std::vector<std::string> itemStateTeamTypeList;
};
