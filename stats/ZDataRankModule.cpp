/*
 * Turns the menu's JSON into league objects and a parallel list of their names. Each league entry
 * builds its own rankings in turn, so one call here creates the whole tree.
 */
#include "stats/ZDataRankModule.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"
#include "stats/ZRankLeagueInfo.h"

void ZDataRankModule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    // An integer or a numeric text, clamped to the 64-bit range; anything else counts as 0.
    if (const auto important = dic.find("important"); important != dic.end()) {
        itemImportant = fnd::jsonAsLongLong(*important).value_or(0);
    }
    const auto leagues = dic.find("league");
    if (leagues == dic.end() || !leagues->is_array()) return;
    // Created before the loop, so an empty "league" array gives a present but empty list.
    itemLeagueList.emplace();
    for (const auto& entry : *leagues) {
        if (!entry.is_object()) continue;
        auto league = BaseObject::create<ZRankLeagueInfo>(entry);
        // The name is taken before the move on the next line, which leaves `league` null.
        itemAllNames.push_back(league->infoName.value_or(""));
        itemLeagueList->push_back(std::move(league));
    }
}

std::shared_ptr<ZRankLeagueInfo> ZDataRankModule::leagueAtIndex(std::int64_t index) const {
    if (!itemLeagueList || index < 0 || index >= static_cast<std::int64_t>(itemLeagueList->size())) return nullptr;
    return (*itemLeagueList)[static_cast<std::size_t>(index)];
}
