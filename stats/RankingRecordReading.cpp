/*
 * Reads single values and lists out of parsed JSON as copies, so the results do not depend on the
 * lifetime of the source.
 */
#include "stats/RankingRecordReading.h"

namespace RankingRecordReading {

std::optional<fnd::Json> objectOrNilForKey(const std::string& key, const fnd::Json& dict) {
    if (!dict.is_object()) return std::nullopt;
    const auto it = dict.find(key);
    if (it == dict.end() || it->is_null()) return std::nullopt;
    return *it;
}

std::vector<fnd::Json> objectEntries(const std::optional<fnd::Json>& value) {
    std::vector<fnd::Json> entries;
    if (!value) return entries;
    if (value->is_object()) {
        entries.push_back(*value);
    } else if (value->is_array()) {
        for (const auto& entry : *value) {
            // Skipped entries leave no gap: an object, a number and an object give two entries.
            if (entry.is_object()) entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace RankingRecordReading
