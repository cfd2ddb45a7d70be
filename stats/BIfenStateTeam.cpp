#include "stats/BIfenStateTeam.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/BifenSides.h"

using bifen_reading::member;

void StateTeamItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = bifen_reading::text(member(dic, "name"));
    infoPoints = bifen_reading::pointsText(member(dic, "points"));
}

std::vector<StateTeamItem> BIfenStateTeam::getScoreRankList(const fnd::Json& value) {
    std::vector<StateTeamItem> list;
    bifen_sides::forEachEntry(value, [&](const fnd::Json& entry) { list.push_back(*create<StateTeamItem>(entry)); });
    return list;
}

void BIfenStateTeam::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto& data = member(dic, "data");
    if (!data.is_object()) return;
    const auto& host = member(data, "host");
    const auto& guest = member(data, "guest");
    itemHostTeamName = bifen_sides::teamName(host);
    itemVisitTeamName = bifen_sides::teamName(guest);
    if (host.is_object()) itemStateListHost = getScoreRankList(bifen_sides::memberValues(host));
    if (guest.is_object()) itemStateListVisit = getScoreRankList(bifen_sides::memberValues(guest));
    itemStateTeamTypeList = {"得分/篮板",      "投篮命中率",     "三分命中率",     "罚球命中率",
                             "快攻/内线得分", "技术/恶意犯规", "六犯/被逐出场", "最大领先分数"};
}
