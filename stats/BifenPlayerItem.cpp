/*
 * Reads a box score from one reply. BifenPlayerItem takes the envelope and hands each side under
 * "data" to one shared routine, which fills the team's id, name, player lines and totals. Player
 * lines keep their values as text, while the totals are mostly converted to integers.
 */
#include "stats/BifenPlayerItem.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"

namespace {

using bifen_reading::integer;
using bifen_reading::member;
using bifen_reading::strippedText;

// Points at the fields of a BifenPlayerItem that belong to one team, so readSide can fill either
// team with the same code. It owns nothing and is used only during the call; the braces at the
// call must list the fields in this order.
struct Side {
    std::string* id;
    std::string* name;
    std::vector<PlayerInfo>* players;
    std::optional<BifenPlayerTotal>* total;
};

void readSide(const fnd::Json& side, const Side& into) {
    // A side that is missing or not an object leaves all four fields of that team untouched.
    if (!side.is_object()) return;
    *into.id = strippedText(member(side, "team_id"));
    *into.name = strippedText(member(side, "team_name_cn"));
    // Emptied first so that reading into a record already filled replaces the players instead of
    // adding to them.
    into.players->clear();
    const auto& on = member(side, "on");
    if (on.is_array()) {
        for (const auto& player : on) {
            if (player.is_object()) into.players->push_back(*BaseObject::create<PlayerInfo>(player));
        }
    }
    const auto& total = member(side, "total");
    // On a new record the total stays empty when "total" is not an object, which keeps "no totals
    // sent" apart from totals of 0.
    if (total.is_object()) *into.total = *BaseObject::create<BifenPlayerTotal>(total);
}

}  // namespace

void PlayerInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    // Each row pairs a field with its key in the reply, so a new value needs only a new row as
    // long as it is read in the same way.
    const std::pair<std::string PlayerInfo::*, const char*> fields[] = {
        {&PlayerInfo::infoPlayerID, "player_id"},   {&PlayerInfo::infoPlayerNameCN, "player_name_cn"},
        {&PlayerInfo::infoPlayerLogo, "player_logo"}, {&PlayerInfo::infoPlayerPosition, "position"},
        {&PlayerInfo::infoPlayerTime, "minutes"},   {&PlayerInfo::infoPlayerField, "field"},
        {&PlayerInfo::infoPlayerThree, "three"},    {&PlayerInfo::infoPlayerFree, "free"},
        {&PlayerInfo::infoPlayerOffAndDef, "off+def"}, {&PlayerInfo::infoPlayerAss, "ass"},
        {&PlayerInfo::infoPlayerSte, "ste"},        {&PlayerInfo::infoPlayerBlo, "blo"},
        {&PlayerInfo::infoPlayerTurn, "turn"},      {&PlayerInfo::infoPlayerFouls, "fouls"},
        {&PlayerInfo::infoPlayerPoints, "points"},
    };
    // A value sent as a number is kept as its decimal text, so 12 and "12" both end as "12"; a
    // missing one becomes empty.
    for (const auto& [field, key] : fields) this->*field = strippedText(member(dic, key));
}

void BifenPlayerTotal::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const std::pair<std::int64_t BifenPlayerTotal::*, const char*> numbers[] = {
        {&BifenPlayerTotal::infoPoints, "points"},       {&BifenPlayerTotal::infoField_att, "field_att"},
        {&BifenPlayerTotal::infoThree_made, "three_made"}, {&BifenPlayerTotal::infoFree_att, "free_att"},
        {&BifenPlayerTotal::infoThree_att, "three_att"}, {&BifenPlayerTotal::infoDef, "def"},
        {&BifenPlayerTotal::infoOffDef, "off+def"},      {&BifenPlayerTotal::infoAss, "ass"},
        {&BifenPlayerTotal::infoSte, "ste"},             {&BifenPlayerTotal::infoBlo, "blo"},
        {&BifenPlayerTotal::infoFouls, "fouls"},         {&BifenPlayerTotal::infoField_made, "field_made"},
        {&BifenPlayerTotal::infoOff, "off"},             {&BifenPlayerTotal::infoTurn, "turn"},
        {&BifenPlayerTotal::infoMinutes, "minutes"},     {&BifenPlayerTotal::infoFree_made, "free_made"},
    };
    // Missing values become 0 here and cannot be told from a real 0 afterwards.
    for (const auto& [field, key] : numbers) this->*field = integer(member(dic, key));
    // These three are read as text only; a JSON number in their place gives an empty text.
    infoField = bifen_reading::text(member(dic, "field"));
    infoThree = bifen_reading::text(member(dic, "three"));
    infoFree = bifen_reading::text(member(dic, "free"));
}

void BifenPlayerItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, true);
    const auto& data = member(dic, "data");
    readSide(member(data, "host"), {&itemIDHost, &itemNameHost, &itemPlayerInfoListHost, &itemTotalHost});
    readSide(member(data, "guest"), {&itemIDGuest, &itemNameGuest, &itemPlayerInfoListGuest, &itemTotalVisit});
}
