#pragma once

#include "stats/BifenEnvelope.h"

#include <vector>

// One player on court.
class OnCourtItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::int64_t infoPlayerID = 0;
    std::int64_t infoPoints = 0;
    std::int64_t infoFouls = 0;
    std::string infoOnCourt;
    std::string infoGames;
    std::string infoNumber;
    std::string infoPosition;
    std::string infoPlayer_name;
    std::int64_t infoIf_pic = 0;
};

// The players on court of both teams (statistics kind "roster_oncourt"). A player counts as
// on court when his id is in his side's list.
class BifenOnCourt : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // One player per element of a list that is an object, in order; not a list: none.
    static std::vector<OnCourtItem> getPlayerList(const fnd::Json& value);

    std::vector<OnCourtItem> itemListHost;
    std::vector<OnCourtItem> itemListVisit;
};
