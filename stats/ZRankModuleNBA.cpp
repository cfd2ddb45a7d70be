/*
 * Reads a ranking's title and turns each object under "list" into a row, keeping their order.
 */
#include "stats/ZRankModuleNBA.h"

#include "stats/RankDataClass.h"
#include "stats/RankingRecordReading.h"


std::shared_ptr<ZRankModuleNBA> ZRankModuleNBA::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<ZRankModuleNBA>(dict);
}

void ZRankModuleNBA::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    title = RankingRecordReading::objectOrNilForKey("title", dict);
    // An object without usable rows therefore gives an empty list, not an absent one.
    list.emplace();
    for (const auto& row : RankingRecordReading::objectEntries(RankingRecordReading::objectOrNilForKey("list", dict))) {
        list->push_back(RankDataClass::modelObjectWithDictionary(row));
    }
}
