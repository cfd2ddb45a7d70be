#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <vector>

// The null-safe reading shared by the ranking and league-table records.
namespace RankingRecordReading {

// The value for `key`, none when it is absent or a JSON null (or `dict` is no object).
std::optional<fnd::Json> objectOrNilForKey(const std::string& key, const fnd::Json& dict);

// The object entries of a list, a single object as a one-entry list, anything else as none.
std::vector<fnd::Json> objectEntries(const std::optional<fnd::Json>& value);

}  // namespace RankingRecordReading
