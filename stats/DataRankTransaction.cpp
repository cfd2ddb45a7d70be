/*
 * Picks four top-level values out of a ranking reply and keeps them as optional JSON without
 * checking their types. A non-empty object lacking all four keys still gives a record, so callers
 * must test each field.
 */
#include "stats/DataRankTransaction.h"

#include "stats/RankingRecordReading.h"

std::shared_ptr<DataRankTransaction> DataRankTransaction::initWithDictionary(const fnd::Json& dictionary) {
    if (!dictionary.is_object() || dictionary.empty()) return nullptr;
    auto transaction = std::make_shared<DataRankTransaction>();
    transaction->league = RankingRecordReading::objectOrNilForKey("league", dictionary);
    transaction->type = RankingRecordReading::objectOrNilForKey("type", dictionary);
    transaction->items = RankingRecordReading::objectOrNilForKey("items", dictionary);
    transaction->list = RankingRecordReading::objectOrNilForKey("list", dictionary);
    return transaction;
}
