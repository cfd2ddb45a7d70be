#pragma once

#include <string>
#include <string_view>

namespace fnd {

// Two lower-case hex digits per byte, in order ("\x00\xff" -> "00ff"); "" for no bytes.
std::string hexString(std::string_view bytes);

}  // namespace fnd
