#pragma once

#include <nlohmann/json.hpp>

namespace fnd {

// Dictionaries and lists from JSON and property lists. Keys keep their order.
using Json = nlohmann::ordered_json;

}  // namespace fnd
