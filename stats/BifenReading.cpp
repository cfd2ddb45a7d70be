/*
 * Gives the statistics records one tolerant way to look up and convert reply values, so that their
 * callers need no kind checks of their own.
 */
#include "stats/BifenReading.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

namespace bifen_reading {

const fnd::Json& member(const fnd::Json& dic, const char* key) {
    // Shared by all failed lookups, so a reference can be returned and lookups can be nested; a
    // found member's reference lives only as long as `dic`.
    static const fnd::Json kNull;
    if (!dic.is_object()) return kNull;
    const auto found = dic.find(key);
    return found == dic.end() ? kNull : *found;
}

std::string strippedText(const fnd::Json& value) { return stripNullWithString(value); }

std::string text(const fnd::Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

std::int64_t integer(const fnd::Json& value) {
    // Booleans, null, lists and objects stop here and give 0.
    if (!value.is_number() && !value.is_string()) return 0;
    return fnd::jsonInteger(value);
}

std::string pointsText(const fnd::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return std::to_string(fnd::jsonInteger(value));
    return {};
}

}  // namespace bifen_reading
