#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <vector>

// What the leaders and the team comparison files share: "data" holds a "host" and a "guest"
// side, each an object whose "team_info" holds the team and whose other members are entries.
namespace bifen_sides {

struct Sides {
    std::string hostName;
    std::string visitName;
    // The member values of a side, in the file's order; none when the side is no object.
    std::optional<fnd::Json> hostEntries;
    std::optional<fnd::Json> visitEntries;
};

// The two sides of a reply; none when its "data" is no object.
std::optional<Sides> sidesOf(const fnd::Json& reply);

// The member values of an object in the file's order, as a list; anything else as given.
fnd::Json memberValues(const fnd::Json& side);

// One Item per element of `value` (when a list) that is an object without "team_id", in order:
// the side's "team_info" is left out so.
template <class Item>
std::vector<Item> entriesOf(const fnd::Json& value) {
    std::vector<Item> items;
    if (!value.is_array()) return items;
    for (const auto& element : value) {
        if (element.is_object() && !element.contains("team_id")) items.push_back(*BaseObject::create<Item>(element));
    }
    return items;
}

}  // namespace bifen_sides
