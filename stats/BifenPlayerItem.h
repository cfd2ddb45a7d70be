/*
 * Holds a box score in three record types: a player's line, a team's totals, and the whole reply
 * with both teams. An empty text in a player's line, or a 0 in the totals, can also mean that the
 * reply had no usable value.
 */
#pragma once

#include "stats/BifenEnvelope.h"

#include <optional>
#include <vector>

// One player's line of a box score; every value as the server wrote it.
class PlayerInfo : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string infoPlayerID;
    std::string infoPlayerNameCN;
    std::string infoPlayerLogo;
    // Holds "首发" for a starter.
    std::string infoPlayerPosition;
    std::string infoPlayerTime;
    std::string infoPlayerField;
    std::string infoPlayerThree;
    std::string infoPlayerFree;
    // Read from the single member "off+def"; unlike the totals, a player's line has no separate
    // values for the two parts.
    std::string infoPlayerOffAndDef;
    std::string infoPlayerAss;
    std::string infoPlayerSte;
    std::string infoPlayerBlo;
    std::string infoPlayerTurn;
    std::string infoPlayerFouls;
    std::string infoPlayerPoints;
};

// A team's totals of a box score.
class BifenPlayerTotal : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::int64_t infoPoints = 0;
    std::int64_t infoField_att = 0;
    std::int64_t infoThree_made = 0;
    std::int64_t infoFree_att = 0;
    std::int64_t infoThree_att = 0;
    std::int64_t infoDef = 0;
    // Taken from the reply's own "off+def" and not added up from infoOff and infoDef, so the three
    // need not agree.
    std::int64_t infoOffDef = 0;
    std::int64_t infoAss = 0;
    std::int64_t infoSte = 0;
    std::int64_t infoBlo = 0;
    std::int64_t infoFouls = 0;
    // Comes from "field" as text and is not built from infoField_made and infoField_att.
    std::string infoField;
    std::int64_t infoField_made = 0;
    std::int64_t infoOff = 0;
    std::int64_t infoTurn = 0;
    std::string infoThree;
    std::int64_t infoMinutes = 0;
    std::string infoFree;
    std::int64_t infoFree_made = 0;
};

// The box score of both teams (statistics kind "player").
class BifenPlayerItem : public BifenEnvelope {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemIDHost;
    std::string itemIDGuest;
    std::string itemNameHost;
    std::string itemNameGuest;
    std::vector<PlayerInfo> itemPlayerInfoListHost;
    std::vector<PlayerInfo> itemPlayerInfoListGuest;
    // Set only when the side's "total" is an object, so test it before dereferencing.
    std::optional<BifenPlayerTotal> itemTotalHost;
    // Belongs to the same side as itemIDGuest and itemPlayerInfoListGuest.
    std::optional<BifenPlayerTotal> itemTotalVisit;
};
