#pragma once

#include <cstdint>
#include <vector>

namespace fnd {

// Raw bytes: file contents, property-list data values, archives, keychain items.
using Bytes = std::vector<std::uint8_t>;

}  // namespace fnd
