#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <optional>
#include <string>

// One team's statistics of a football match; the values are kept as the texts the file gives
// (numbers become their decimal texts, percentages keep their "%").
class FootballTongjiItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<std::string> infoID;
    std::optional<std::string> infoMatch_ID;
    std::optional<std::string> infoTeam_ID;
    std::optional<std::string> infoTotal_scoring_att;
    std::optional<std::string> infoOntarget_scoring_att;
    std::optional<std::string> infoPost_scoring_att;
    std::optional<std::string> infoAtt_post_high;
    std::optional<std::string> infoTotal_through_ball;
    std::optional<std::string> infoFk_foul_won;
    std::optional<std::string> infoFk_foul_lost;
    std::optional<std::string> infoWon_corners;
    std::optional<std::string> infoTotal_throws;
    std::optional<std::string> infoTotal_offside;
    std::optional<std::string> infoPossession_percentage;
    std::optional<std::string> infoTotal_long_balls;
    std::optional<std::string> infoAccurate_pass;
    std::optional<std::string> infoTotal_pass;
    std::optional<std::string> infoAccurate_cross;
    std::optional<std::string> infoTotal_cross;
    std::optional<std::string> infoWon_tackle;
    std::optional<std::string> infoTotal_tackle;
    std::optional<std::string> infoAerial_won;
    std::optional<std::string> infoAerial_lost;
    std::optional<std::string> infoModify_time;
    std::int64_t infoPost_door = 0;
    std::int64_t infoMistarget_socring_att = 0;
    std::optional<std::string> infoPass_percentage;
    std::optional<std::string> infoCross_percentage;
    std::optional<std::string> infoTackle_percentage;
    std::optional<std::string> infoAerial_percentage;
    std::optional<std::string> infoS1_team_ID;
    std::optional<std::string> infoGoals;
    std::optional<std::string> infoRed;
    std::optional<std::string> infoYellow2;
    std::optional<std::string> infoYellow;
};

// The statistics of both teams of a football match. The file keys the two teams by their ids;
// which of the two comes first is only a pair, the display puts the home team on the left.
class FootballTongjiModule : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::int64_t infoID = 0;
    std::int64_t infoCode = 0;
    std::optional<FootballTongjiItem> infoHostItem;
    std::optional<FootballTongjiItem> infoVisitItem;
    std::int64_t infoHostID = 0;
    std::int64_t infoVisitID = 0;
    std::string infoHostName;
    std::string infoVisitName;
};
