#pragma once

#include <cstdint>
#include <functional>

namespace fnd {

using Task = std::function<void()>;
// Identifies a delayed call so that it can be cancelled; 0 is never used.
using TaskId = std::uint64_t;

}  // namespace fnd
