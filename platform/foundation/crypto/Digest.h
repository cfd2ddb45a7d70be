#pragma once

#include <string>
#include <string_view>

namespace fnd {

// Message digests of bytes (a text is digested as its UTF-8 bytes). Thread-safe.

// The raw 16-byte MD5 / 20-byte SHA-1 digest.
std::string md5(std::string_view bytes);
std::string sha1(std::string_view bytes);

// The digest as lower-case hex: 32 digits for MD5, 40 for SHA-1.
std::string md5Hex(std::string_view bytes);
std::string sha1Hex(std::string_view bytes);

// The HMAC-SHA256 of the bytes under the key, as 64 lower-case hex digits.
std::string hmacSha256Hex(std::string_view key, std::string_view bytes);

}  // namespace fnd
