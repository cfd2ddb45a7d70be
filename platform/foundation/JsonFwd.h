#pragma once

#include <nlohmann/json_fwd.hpp>

namespace fnd {

using Json = nlohmann::ordered_json;

}  // namespace fnd
