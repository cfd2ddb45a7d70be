/*
 * Turns one reply into the category leaders of both teams. The envelope comes from the top level
 * of the reply, the names and entries from its two sides, and each list of entries becomes
 * ScoreRankItem records.
 */
#include "stats/BIfenScoreRank.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/BifenSides.h"

using bifen_reading::member;

void ScoreRankItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoPlayer_id = bifen_reading::integer(member(dic, "player_id"));
    infoName = bifen_reading::text(member(dic, "name"));
    infoPoints = bifen_reading::pointsText(member(dic, "points"));
    infoPlayer_name = bifen_reading::text(member(dic, "player_name"));
}

std::vector<ScoreRankItem> BIfenScoreRank::getScoreRankList(const fnd::Json& value) {
    return bifen_sides::entriesOf<ScoreRankItem>(value);
}

void BIfenScoreRank::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto sides = bifen_sides::sidesOf(dic);
    // Without an object under "data" the id and code are kept, but names, lists and labels stay
    // untouched.
    if (!sides) return;
    itemHostTeamName = sides->hostName;
    itemVisitTeamName = sides->visitName;
    // A side that is not an object has no entries; its list is left alone and the other side is
    // still read.
    if (sides->hostEntries) itemRankListHost = getScoreRankList(*sides->hostEntries);
    if (sides->visitEntries) itemRankListVisit = getScoreRankList(*sides->visitEntries);
    itemScoreRankTypeList = {"得分", "篮板", "助攻", "抢断", "盖帽", "时间", "失误", "犯规"};
}
