#pragma once

#include "stats/BifenEnvelope.h"

#include <vector>

// One category leader: the category label, the leader's value and name.
class ScoreRankItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::int64_t infoPlayer_id = 0;
    std::string infoName;
    std::string infoPoints;
    std::string infoPlayer_name;
};

// The category leaders of both teams (statistics kind "score_rank").
class BIfenScoreRank : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // One leader per element of a list that is an object without "team_id", in order.
    static std::vector<ScoreRankItem> getScoreRankList(const fnd::Json& value);

    std::string itemHostTeamName;
    std::string itemVisitTeamName;
    std::vector<ScoreRankItem> itemRankListHost;
    std::vector<ScoreRankItem> itemRankListVisit;
    // "得分", "篮板", "助攻", "抢断", "盖帽", "时间", "失误", "犯规" once the file had content.
    std::vector<std::string> itemScoreRankTypeList;
};
