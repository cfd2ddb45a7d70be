/*
 * Fills a ranking row from a JSON object and finds its values again by key. One table of key and
 * member pairs drives both directions, so a key added there is read and can be displayed without
 * other changes.
 */
#include "stats/RankDataClass.h"

#include "core/StripNulls.h"
#include "stats/RankingRecordReading.h"

#include <array>
#include <utility>

namespace {

using Member = std::optional<fnd::Json> RankDataClass::*;

// The size must equal the number of pairs. An extra pair fails to compile, while a missing one
// leaves a null name that field() would compare with a string.
constexpr std::array<std::pair<const char*, Member>, 19> kFields{{
    {"winning", &RankDataClass::winning}, {"order", &RankDataClass::order},
    {"lost", &RankDataClass::lost},       {"shengcha", &RankDataClass::shengcha},
    {"win", &RankDataClass::win},         {"team", &RankDataClass::team},
    {"jinkuang", &RankDataClass::jinkuang}, {"time", &RankDataClass::time},
    {"average", &RankDataClass::average}, {"count", &RankDataClass::count},
    {"point", &RankDataClass::point},     {"shooting", &RankDataClass::shooting},
    {"three", &RankDataClass::three},     {"free", &RankDataClass::free},
    {"name", &RankDataClass::name},       {"total", &RankDataClass::total},
    {"hit", &RankDataClass::hit},         {"shoot", &RankDataClass::shoot},
    {"stat", &RankDataClass::stat},
}};

}  // namespace

std::shared_ptr<RankDataClass> RankDataClass::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<RankDataClass>(dict);
}

void RankDataClass::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    // Each field is assigned, so a key missing from a later dictionary clears the old value.
    for (const auto& [key, member] : kFields) this->*member = RankingRecordReading::objectOrNilForKey(key, dict);
}

const std::optional<fnd::Json>* RankDataClass::field(const std::string& key) const {
    for (const auto& [name, member] : kFields) {
        if (key == name) return &(this->*member);
    }
    return nullptr;
}

std::string RankDataClass::displayText(const std::string& key) const {
    const auto* value = field(key);
    // Two checks are needed: an unknown key gives a null pointer, a known key without a value an
    // empty optional.
    return value && *value ? stripNullWithString(**value) : std::string();
}
