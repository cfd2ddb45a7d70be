/*
 * Reads one ranking of the menu and tells whether it can be requested.
 */
#include "stats/ZRankingElement.h"

#include "platform/foundation/Json.h"
#include "stats/RankingMenuText.h"

void ZRankingElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = rankingMenuText(dic, "name");
    infoUrl = rankingMenuText(dic, "url").value_or("");
    infoType = rankingMenuText(dic, "type");
    infoModel = rankingMenuText(dic, "model");
}

bool ZRankingElement::isLoadable() const {
    // A case-sensitive substring test: "ranklist" passes, "List" does not. A missing model fails.
    return !infoUrl.empty() && infoModel && infoModel->find("list") != std::string::npos;
}
