#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Conversion between UTF-8 text and legacy byte encodings, by converter name ("GB18030",
// "GBK", "Big5", "ISO-8859-1", "UTF-16LE"...). Bytes are held in std::string.

// The text in the encoding; none for ill-formed UTF-8, a character the encoding cannot hold
// or an unknown encoding name.
std::optional<std::string> encodeText(std::string_view utf8, std::string_view encoding);
// The text the bytes hold; none for a byte sequence that is illegal in the encoding or an
// unknown encoding name.
std::optional<std::string> decodeText(std::string_view bytes, std::string_view encoding);

inline constexpr std::string_view kGb18030 = "GB18030";

// The length in bytes of the text in GB 18030: 1 for ASCII, 2 for common Chinese characters,
// 4 for the rest of Unicode. Ill-formed UTF-8 bytes count as one U+FFFD each (4 bytes).
std::size_t gb18030Length(std::string_view utf8);

}  // namespace fnd
