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
    std::vector<ScoreRankItem> list;
    bifen_sides::forEachEntry(value, [&](const fnd::Json& entry) { list.push_back(*create<ScoreRankItem>(entry)); });
    return list;
}

void BIfenScoreRank::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto& data = member(dic, "data");
    if (!data.is_object()) return;
    const auto& host = member(data, "host");
    const auto& guest = member(data, "guest");
    itemHostTeamName = bifen_sides::teamName(host);
    itemVisitTeamName = bifen_sides::teamName(guest);
    if (host.is_object()) itemRankListHost = getScoreRankList(bifen_sides::memberValues(host));
    if (guest.is_object()) itemRankListVisit = getScoreRankList(bifen_sides::memberValues(guest));
    itemScoreRankTypeList = {"得分", "篮板", "助攻", "抢断", "盖帽", "时间", "失误", "犯规"};
}
