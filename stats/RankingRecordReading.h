#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The null-safe reading shared by the ranking and league-table records.
namespace RankingRecordReading {

// The value for `key`, none when it is absent or a JSON null (or `dict` is no object).
std::optional<fnd::Json> objectOrNilForKey(const std::string& key, const fnd::Json& dict);

// The object entries of a list, a single object as a one-entry list, anything else as none.
std::vector<fnd::Json> objectEntries(const std::optional<fnd::Json>& value);

// A new record of class T filled from the dictionary (the records' modelObjectWithDictionary).
template <typename T>
std::shared_ptr<T> buildRecord(const fnd::Json& dict) {
    auto record = std::make_shared<T>();
    record->initWithDictionary(dict);
    return record;
}

}  // namespace RankingRecordReading
