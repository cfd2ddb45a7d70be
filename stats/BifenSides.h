#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>
#include <string>

// What the leaders and the team comparison files share: each side is an object whose
// "team_info" holds the team and whose other members are entries.
namespace bifen_sides {

// The member values of a side object in the file's order, as a list; anything else as given.
fnd::Json memberValues(const fnd::Json& side);
// The side's "team_info"."team_name" as stripped text; "" when "team_info" is no object.
std::string teamName(const fnd::Json& side);
// Calls `entry` with every element of `value` (when a list) that is an object without
// "team_id", in order: the side's "team_info" is left out so.
void forEachEntry(const fnd::Json& value, const std::function<void(const fnd::Json&)>& entry);

}  // namespace bifen_sides
