/*
 * Turns one reply into the team comparison, in the same steps as the category leaders: envelope
 * first, then the split into sides, then one StateTeamItem per usable entry of a side.
 */
#include "stats/BIfenStateTeam.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/BifenSides.h"

using bifen_reading::member;

void StateTeamItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = bifen_reading::text(member(dic, "name"));
    // The value may arrive as text or number: "45/12" stays as written, while 12.7 becomes "12".
    infoPoints = bifen_reading::pointsText(member(dic, "points"));
}

std::vector<StateTeamItem> BIfenStateTeam::getScoreRankList(const fnd::Json& value) {
    return bifen_sides::entriesOf<StateTeamItem>(value);
}

void BIfenStateTeam::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto sides = bifen_sides::sidesOf(dic);
    // The labels are filled only past this point, so an empty label list on a new record means the
    // reply had no content.
    if (!sides) return;
    itemHostTeamName = sides->hostName;
    itemVisitTeamName = sides->visitName;
    if (sides->hostEntries) itemStateListHost = getScoreRankList(*sides->hostEntries);
    if (sides->visitEntries) itemStateListVisit = getScoreRankList(*sides->visitEntries);
    itemStateTeamTypeList = {"得分/篮板",      "投篮命中率",     "三分命中率",     "罚球命中率",
                             "快攻/内线得分", "技术/恶意犯规", "六犯/被逐出场", "最大领先分数"};
}
