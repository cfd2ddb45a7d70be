/*
 * Turns a line-up reply into two player lists, one for each team id the caller gives. The ids
 * serve twice: as integers they are stored on the record, as texts they are the keys into "data".
 * Each list found is passed through the sorting step that puts substitutes last.
 */
#include "stats/FootballLiveUpModule.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/FootballReading.h"

#include <utility>

using bifen_reading::member;

void FootballLiveUpItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    using Item = FootballLiveUpItem;
    const std::pair<std::optional<std::string> Item::*, const char*> texts[] = {
        {&Item::itemShirt_number, "shirt_number"},
        {&Item::itemStatus, "status"},
        {&Item::itemStatus_cn, "status_cn"},
        {&Item::itemPlayer_name_cn, "player_name_cn"},
        {&Item::itemPosition_long_cn, "position_long_cn"},
        {&Item::itemPosition_cn, "position_cn"},
        {&Item::itemPic, "pic"},
        {&Item::itemPlayer_id, "player_id"},
        // The key has the letter l where the field has the digit one.
        {&Item::itemS1_team_id, "sl_team_id"},
    };
    for (const auto& [field, key] : texts) this->*field = football_reading::text(member(dic, key));
}

// Substitutes wait in a list of their own until the end, which keeps the file's order in both
// groups: starter A, substitute B, starter C becomes A, C, B. Input that is not a list adds
// nothing.
void FootballLiveUpModule::getLineUpDetailMsgWithList(const fnd::Json& list, std::vector<FootballLiveUpItem>& ownerList) {
    if (!list.is_array()) return;
    std::vector<FootballLiveUpItem> substitutes;
    for (const auto& element : list) {
        auto player = *create<FootballLiveUpItem>(element);
        // A player without this text compares unequal and so counts as a starter.
        if (player.itemStatus_cn == "替补") {
            substitutes.push_back(std::move(player));
        } else {
            ownerList.push_back(std::move(player));
        }
    }
    for (auto& player : substitutes) ownerList.push_back(std::move(player));
}

void FootballLiveUpModule::initContentWithDic(const fnd::Json& dic, const std::string& hostID, const std::string& visitID) {
    BaseObject::initContentWithDic(dic);
    // The ids are stored before the reply is checked, so they are set even when it is not a
    // dictionary.
    infoHostID = bifen_reading::integer(fnd::Json(hostID));
    infoVisitID = bifen_reading::integer(fnd::Json(visitID));
    if (!dic.is_object()) return;
    infoID = bifen_reading::integer(member(dic, "id"));
    infoCode = football_reading::textOfAny(member(dic, "code"));
    formation = bifen_reading::integer(member(dic, "formation"));
    const auto& data = member(dic, "data");
    // Unless "data" has exactly two members, both lists stay as they were, absent on a new record.
    if (!data.is_object() || data.size() != 2) return;
    // A missing key or a value that is not a list gives no list, while an empty list in the file
    // gives an empty one.
    const auto listOf = [&](const std::string& id) -> std::optional<std::vector<FootballLiveUpItem>> {
        const auto found = data.find(id);
        if (found == data.end() || !found->is_array()) return std::nullopt;
        std::vector<FootballLiveUpItem> players;
        getLineUpDetailMsgWithList(*found, players);
        return players;
    };
    infoHostList = listOf(hostID);
    infoVisitList = listOf(visitID);
}
