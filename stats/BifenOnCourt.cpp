/*
 * Reads the players on court for both teams. The envelope is taken first, then each side under
 * "data" is brought into list form and turned into OnCourtItem records.
 */
#include "stats/BifenOnCourt.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/BifenSides.h"

using bifen_reading::member;

void OnCourtItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const std::pair<std::int64_t OnCourtItem::*, const char*> numbers[] = {
        {&OnCourtItem::infoPlayerID, "player_id"},
        {&OnCourtItem::infoPoints, "points"},
        {&OnCourtItem::infoFouls, "fouls"},
        {&OnCourtItem::infoIf_pic, "if_pic"},
    };
    // Numbers and numeric texts both count here: 12 and "12" each give 12.
    for (const auto& [field, key] : numbers) this->*field = bifen_reading::integer(member(dic, key));
    const std::pair<std::string OnCourtItem::*, const char*> texts[] = {
        {&OnCourtItem::infoOnCourt, "oncourt"},   {&OnCourtItem::infoGames, "games"},
        {&OnCourtItem::infoNumber, "number"},     {&OnCourtItem::infoPosition, "position"},
        {&OnCourtItem::infoPlayer_name, "player_name"},
    };
    // Only texts are accepted for these fields, so a "number" sent as the JSON number 23 leaves
    // infoNumber empty.
    for (const auto& [field, key] : texts) this->*field = bifen_reading::text(member(dic, key));
}

std::vector<OnCourtItem> BifenOnCourt::getPlayerList(const fnd::Json& value) {
    std::vector<OnCourtItem> list;
    if (!value.is_array()) return list;
    for (const auto& element : value) {
        // Elements that are not objects are skipped, so a position in the result can differ from
        // the one in the reply.
        if (element.is_object()) list.push_back(*create<OnCourtItem>(element));
    }
    return list;
}

void BifenOnCourt::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto& data = member(dic, "data");
    // Without a "data" object the envelope is kept and both lists stay as they were.
    if (!data.is_object()) return;
    // A side may come as a list of players or as an object of players.
    itemListHost = getPlayerList(bifen_sides::memberValues(member(data, "host")));
    // A missing side passes through memberValues as null, which getPlayerList answers with an
    // empty list.
    itemListVisit = getPlayerList(bifen_sides::memberValues(member(data, "guest")));
}
