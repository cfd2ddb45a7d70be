#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One player of a football line-up.
class FootballLiveUpItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<std::string> itemShirt_number;
    std::optional<std::string> itemStatus;
    // "替补" for a substitute.
    std::optional<std::string> itemStatus_cn;
    std::optional<std::string> itemPlayer_name_cn;
    std::optional<std::string> itemPosition_long_cn;
    std::optional<std::string> itemPosition_cn;
    std::optional<std::string> itemPic;
    std::optional<std::string> itemPlayer_id;
    std::optional<std::string> itemS1_team_id;
};

// The line-ups of both teams of a football match: each team's starters, then its substitutes.
class FootballLiveUpModule : public BaseObject {
public:
    using BaseObject::initContentWithDic;
    // The two lists are the members of "data" keyed by the two team ids given.
    void initContentWithDic(const fnd::Json& dic, const std::string& hostID, const std::string& visitID);

    // Appends the players of `list` to `ownerList`: the starters, then the substitutes, each in
    // the file's order.
    static void getLineUpDetailMsgWithList(const fnd::Json& list, std::vector<FootballLiveUpItem>& ownerList);

    std::int64_t infoID = 0;
    std::optional<std::string> infoCode;
    // Set by the line-up view: the match-info file's change code.
    std::optional<std::string> infoCodeMatch;
    std::optional<std::vector<FootballLiveUpItem>> infoHostList;
    std::optional<std::vector<FootballLiveUpItem>> infoVisitList;
    std::int64_t infoHostID = 0;
    std::int64_t infoVisitID = 0;
    std::string infoHostName;
    std::string infoVisitName;
    // Not 0: the line-up comes with a formation (shown on the pitch).
    std::int64_t formation = 0;
};
