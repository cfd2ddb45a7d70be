#include "stats/RankingRecordReading.h"

namespace RankingRecordReading {

std::optional<fnd::Json> objectOrNilForKey(const std::string& key, const fnd::Json& dict) {
    if (!dict.is_object()) return std::nullopt;
    const auto it = dict.find(key);
    if (it == dict.end() || it->is_null()) return std::nullopt;
    return *it;
}

}  // namespace RankingRecordReading
