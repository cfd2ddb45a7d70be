/*
 * Reads one league of the menu, then builds its rankings from "list". The text fields come first
 * because the league's name is handed down to each ranking.
 */
#include "stats/ZRankLeagueInfo.h"

#include "platform/foundation/Json.h"
#include "stats/RankingMenuText.h"
#include "stats/ZRankingElement.h"

void ZRankLeagueInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoLabel = rankingMenuText(dic, "label");
    infoImportant = rankingMenuText(dic, "important");
    infoName = rankingMenuText(dic, "name");
    infoType = rankingMenuText(dic, "type");
    infoURL = rankingMenuText(dic, "url");
    const auto list = dic.find("list");
    if (list == dic.end() || !list->is_array()) return;
    infoList.emplace();
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        auto element = BaseObject::create<ZRankingElement>(entry);
        // The ranking's own dictionary does not supply this; ZRankingRequest later uses it to
        // decide whether a reply becomes a record.
        element->infoLeagueName = infoName;
        infoListName.push_back(element->infoName.value_or(""));
        infoList->push_back(std::move(element));
    }
}
