#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fnd {

// Draws from the kernel's cryptographic random source (getrandom, OpenSSL as a fall-back).
// Thread-safe. Bytes are held in std::string.

std::string secureRandomBytes(std::size_t count);

// A uniform value in [0, upperBound), without modulo bias; 0 when upperBound is 0.
std::uint32_t secureRandomUniform(std::uint32_t upperBound);

}  // namespace fnd
