#include "stats/ZRankModuleNBA.h"

#include "stats/RankDataClass.h"
#include "stats/RankingRecordReading.h"


std::shared_ptr<ZRankModuleNBA> ZRankModuleNBA::modelObjectWithDictionary(const fnd::Json& dict) {
    auto record = std::make_shared<ZRankModuleNBA>();
    record->initWithDictionary(dict);
    return record;
}

void ZRankModuleNBA::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    title = RankingRecordReading::objectOrNilForKey("title", dict);
    list.emplace();
    const auto rows = RankingRecordReading::objectOrNilForKey("list", dict);
    if (!rows) return;
    if (rows->is_object()) {
        list->push_back(RankDataClass::modelObjectWithDictionary(*rows));
    } else if (rows->is_array()) {
        for (const auto& row : *rows) {
            if (row.is_object()) list->push_back(RankDataClass::modelObjectWithDictionary(row));
        }
    }
}
