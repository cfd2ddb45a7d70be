#include "stats/BifenSides.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"

namespace bifen_sides {

fnd::Json memberValues(const fnd::Json& side) {
    if (!side.is_object()) return side;
    fnd::Json values = fnd::Json::array();
    for (const auto& [key, value] : side.items()) values.push_back(value);
    return values;
}

std::string teamName(const fnd::Json& side) {
    return bifen_reading::strippedText(bifen_reading::member(bifen_reading::member(side, "team_info"), "team_name"));
}

void forEachEntry(const fnd::Json& value, const std::function<void(const fnd::Json&)>& entry) {
    if (!value.is_array()) return;
    for (const auto& element : value) {
        if (element.is_object() && !element.contains("team_id")) entry(element);
    }
}

}  // namespace bifen_sides
