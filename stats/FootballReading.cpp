/*
 * Reads one JSON value into an optional text: one reader admits strings alone, the other hands
 * whatever is not null to stripNullWithString.
 */
#include "stats/FootballReading.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

namespace football_reading {

std::optional<std::string> text(const fnd::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<std::string> textOfAny(const fnd::Json& value) {
    if (value.is_null()) return std::nullopt;
    return stripNullWithString(value);
}

}  // namespace football_reading
