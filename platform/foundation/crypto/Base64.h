#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Standard Base64 (RFC 4648 alphabet A-Z a-z 0-9 + /). Bytes are held in std::string.

struct Base64Encoding {
    bool padding = true;              // "=" up to a multiple of 4 characters
    std::size_t lineLength = 0;       // 0: one line; else a break after every lineLength characters (64, 76)
    std::string_view lineBreak = "\r\n";
};

// The Base64 text of the bytes; "" for no bytes.
std::string base64Encode(std::string_view bytes, const Base64Encoding& options = {});

enum class Base64Decoding {
    // Alphabet characters only, a multiple of 4, "=" padding only as the last one or two characters.
    strict,
    // As strict after removing spaces, tabs, line breaks and form feeds.
    ignoreWhitespace,
    // Every character outside the alphabet ("=" included) is skipped; whatever whole bytes the
    // rest spells are returned. Never fails.
    ignoreUnknown,
};

// The bytes of a Base64 text; none when the text breaks the rules of `mode`.
std::optional<std::string> base64Decode(std::string_view text, Base64Decoding mode = Base64Decoding::strict);

}  // namespace fnd
