#pragma once

#include <string_view>

namespace fnd {

// Writes one line to the console (standard error), whole even when threads race.
// Never pass secrets (keys, tokens, passwords, cookies) to it.
void log(std::string_view line);

}  // namespace fnd
