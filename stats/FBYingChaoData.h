#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Archivable.h"

#include <memory>
#include <optional>
#include <string>

// One team row of a football league table: position, team, games, wins, draws, losses, goals,
// goal difference, goals against and points, overall and split into home and away games. Every
// value is kept as received; a missing key or a JSON null leaves its field absent.
class FBYingChaoData : public fnd::Archivable {
public:
    static std::shared_ptr<FBYingChaoData> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);
    // Under the JSON keys; absent fields are left out.
    fnd::Json dictionaryRepresentation() const;
    std::string description() const;
    fnd::Json encode() const override { return dictionaryRepresentation(); }
    static std::shared_ptr<FBYingChaoData> decode(const fnd::Json& dictionary);
    std::shared_ptr<FBYingChaoData> copy() const { return std::make_shared<FBYingChaoData>(*this); }
    bool operator==(const FBYingChaoData& other) const;

    std::optional<fnd::Json> teamOrder, teamId, teamCn, logo, leagueId, optaId, slId, group, count, win, draw, lose,
        goal, truegoal, losegoal, score, manCtrl, homeWin, homeDraw, homeLose, homeGoal, homeTruegoal, homeLosegoal,
        homeScore, awayWin, awayDraw, awayLose, awayGoal, awayTruegoal, awayLosegoal, awayScore;
};
