/*
 * Converts a league-table reply between JSON and typed records: one status and a list of team
 * rows. Both parts can be absent, and writing, copying and comparing each keep "no list" apart
 * from "an empty list". The rows are held by shared pointer, so copy clones each one instead of
 * sharing it.
 */
#include "stats/FBYingChaoResult.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "stats/FBYingChaoData.h"
#include "stats/FBYingChaoStatus.h"
#include "stats/RankingRecordReading.h"

std::shared_ptr<FBYingChaoResult> FBYingChaoResult::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<FBYingChaoResult>(dict);
}

void FBYingChaoResult::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    if (const auto value = RankingRecordReading::objectOrNilForKey("status", dict)) {
        status = FBYingChaoStatus::modelObjectWithDictionary(*value);
    }
    // Starts a fresh list before reading, which drops rows from an earlier call and makes an
    // object without "data" give an empty list, not an absent one.
    data.emplace();
    for (const auto& row : RankingRecordReading::objectEntries(RankingRecordReading::objectOrNilForKey("data", dict))) {
        data->push_back(FBYingChaoData::modelObjectWithDictionary(row));
    }
}

fnd::Json FBYingChaoResult::dictionaryRepresentation() const {
    fnd::Json dictionary = fnd::Json::object();
    if (status) dictionary["status"] = status->dictionaryRepresentation();
    if (data) {
        fnd::Json rows = fnd::Json::array();
        for (const auto& row : *data) {
            // A null row has no JSON form and is dropped, so the written array can be shorter than
            // the list.
            if (row) rows.push_back(row->dictionaryRepresentation());
        }
        dictionary["data"] = rows;
    }
    return dictionary;
}

std::string FBYingChaoResult::description() const { return fnd::stringWithFormat("%@", dictionaryRepresentation()); }

std::shared_ptr<FBYingChaoResult> FBYingChaoResult::decode(const fnd::Json& dictionary) {
    return dictionary.is_object() ? modelObjectWithDictionary(dictionary) : nullptr;
}

std::shared_ptr<FBYingChaoResult> FBYingChaoResult::copy() const {
    auto copied = std::make_shared<FBYingChaoResult>();
    if (status) copied->status = status->copy();
    if (data) {
        copied->data.emplace();
        // Null rows are kept as null here, so the copy has the same size and positions and
        // compares equal.
        for (const auto& row : *data) copied->data->push_back(row ? row->copy() : nullptr);
    }
    return copied;
}

bool FBYingChaoResult::operator==(const FBYingChaoResult& other) const {
    const bool sameStatus = status && other.status ? *status == *other.status : !status && !other.status;
    // An absent list and an empty list count as different; past this line both are present or both
    // absent.
    if (!sameStatus || data.has_value() != other.data.has_value()) return false;
    if (!data) return true;
    if (data->size() != other.data->size()) return false;
    for (std::size_t i = 0; i < data->size(); ++i) {
        const auto& mine = (*data)[i];
        const auto& theirs = (*other.data)[i];
        // Two present rows are compared by content. If either is null the pointers are compared,
        // so null equals null and null differs from a row.
        if (mine && theirs ? !(*mine == *theirs) : mine != theirs) return false;
    }
    return true;
}
