#pragma once

#include <mutex>
#include <utility>

namespace fnd {

// Run-once guard for singletons and one-time set-up.
using OnceFlag = std::once_flag;

template <typename Function>
void runOnce(OnceFlag& flag, Function&& function) {
    std::call_once(flag, std::forward<Function>(function));
}

}  // namespace fnd
