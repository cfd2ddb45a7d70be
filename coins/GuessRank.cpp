/*
 * Turns leaderboard JSON into rows ready for display: GuessRankUnit picks a title by board type
 * and has each dictionary parsed by GuessRank.
 */
#include "coins/GuessRank.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"

void GuessRank::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    itemUsername = stripNullWithString(dic.value("username", fnd::Json()));
    const std::string sumGold = stripNullWithString(dic.value("sum_gold", fnd::Json()));
    // A non-empty sum_gold wins over sum: "1500" shows as "$1500", while an empty one with a sum
    // of "12" shows "12", without the dollar sign.
    itemValue = sumGold.empty() ? stripNullWithString(dic.value("sum", fnd::Json()))
                                : fnd::stringWithFormat("$%d", fnd::textIntValue(sumGold));
}

std::shared_ptr<GuessRankUnit> GuessRankUnit::initWithTitle(const std::string& type, const fnd::Json& dataList) {
    auto unit = std::make_shared<GuessRankUnit>();
    unit->itemType = type;
    // Another type leaves the title empty, but its rows are still parsed.
    if (type == "gold") unit->itemTitle = "赢金币排行榜";
    if (type == "num") unit->itemTitle = "赢次数排汗榜";
    unit->itemList = getGuessListInfoWithArr(dataList);
    return unit;
}

std::vector<std::shared_ptr<GuessRank>> GuessRankUnit::getGuessListInfoWithArr(const fnd::Json& list) {
    std::vector<std::shared_ptr<GuessRank>> rows;
    if (!list.is_array()) return rows;
    for (const auto& row : list) {
        // Entries that are not dictionaries are skipped, so the list can be shorter than the
        // array.
        if (row.is_object()) rows.push_back(BaseObject::create<GuessRank>(row));
    }
    return rows;
}
