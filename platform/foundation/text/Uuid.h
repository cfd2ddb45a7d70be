#pragma once

#include <string>

namespace fnd {

// A new random (version 4) UUID as canonical upper-case text,
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", from the secure random source.
std::string makeUuidString();

}  // namespace fnd
