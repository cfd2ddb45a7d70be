/*
 * Fills a match record from the parsed match-info reply: the id and change code come from the top
 * level, everything else from the nested "data" dictionary.
 */
#include "stats/FootballItem.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/FootballReading.h"

#include <utility>

using bifen_reading::member;

void FootballItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    // A reply that is not a dictionary leaves the fields as they were, on a new record absent
    // texts and zeros.
    if (!dic.is_object()) return;
    infoID = football_reading::text(member(dic, "id"));
    infoCode = bifen_reading::integer(member(dic, "code"));
    const auto& data = member(dic, "data");
    // The id and code are already kept here, so a record can carry them while its team names and
    // ids are absent.
    if (!data.is_object()) return;
    // Each row ties a field to its key, so another text needs only a row here. The status is an
    // integer and cannot join the table.
    const std::pair<std::optional<std::string> FootballItem::*, const char*> texts[] = {
        {&FootballItem::infoScore1, "Score1"},         {&FootballItem::infoScore2, "Score2"},
        {&FootballItem::infoPeriod, "period"},         {&FootballItem::infoDate, "date"},
        {&FootballItem::infoTime, "time"},             {&FootballItem::infoPeriod_cn, "period_cn"},
        {&FootballItem::infoStatus_cn, "status_cn"},   {&FootballItem::infoTeam1, "Team1"},
        {&FootballItem::infoTeam2, "Team2"},           {&FootballItem::infoTeam1_ID, "Team1Id"},
        {&FootballItem::infoTeam2_ID, "Team2Id"},      {&FootballItem::infoHome_logo, "home_logo"},
        {&FootballItem::infoAway_logo, "away_logo"},   {&FootballItem::infoMinutes, "minutes"},
        {&FootballItem::infoHalfScore1, "HalfScore1"}, {&FootballItem::infoHalfScore2, "HalfScore2"},
    };
    for (const auto& [field, key] : texts) this->*field = football_reading::text(member(data, key));
    infoStatuss = bifen_reading::integer(member(data, "status"));
}
