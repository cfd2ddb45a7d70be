#pragma once

#include <string>
#include <string_view>

// Digests of texts as lower-case hexadecimal text.

// MD5 of the text's UTF-8 bytes up to the first zero byte: 32 digits.
std::string md5(std::string_view text);
// SHA-1 of all of the text's UTF-8 bytes: 40 digits.
std::string sha1(std::string_view text);
