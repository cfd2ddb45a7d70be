#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// Text is UTF-8 in std::string. The platform counts lengths and ranges in UTF-16 code
// units; these helpers convert between the two views.

// The code point at `offset`, advancing `offset` past it; none (advancing one byte) for an
// ill-formed sequence (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut off).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& offset);
// Appends the UTF-8 form of `codePoint` (U+FFFD for a surrogate or a value beyond U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

bool isValidUtf8(std::string_view text);

// The length in bytes of a UTF-8 sequence led by `lead`, from its bit pattern alone: 1 for
// ASCII, 2 to 4 for a lead byte; 0 for a continuation byte or 0xF8-0xFF, which lead none.
std::size_t utf8SequenceLength(unsigned char lead);

// None for ill-formed UTF-8.
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
// None for an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// The UTF-16 little-endian bytes of the text (no byte-order mark); none for ill-formed UTF-8.
std::optional<std::string> utf16LeBytes(std::string_view text);
// Text from UTF-16 little-endian bytes; none for an odd byte count or an unpaired surrogate.
std::optional<std::string> textFromUtf16LeBytes(std::string_view bytes);

// The length in UTF-16 code units (each ill-formed byte counts as one unit, as U+FFFD would).
std::size_t utf16Length(std::string_view text);

// The part of the text covering UTF-16 units [location, location + length); none when the
// range runs past the end or the text is ill-formed. A range edge inside a surrogate pair
// turns that half into U+FFFD (UTF-8 cannot hold half a pair).
std::optional<std::string> substringUtf16(std::string_view text, std::size_t location, std::size_t length);

// The user-perceived characters (grapheme clusters: a letter with its accents, an emoji
// with its modifiers) in order. Ill-formed bytes become U+FFFD.
std::vector<std::string> composedCharacterSequences(std::string_view text);

// Full Unicode case mapping, locale-independent ("straße" -> "STRASSE"). Ill-formed bytes become U+FFFD.
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);
// Every word (a run between white space or line breaks) with its first letter in title case
// and the rest in lower case: "bei JING" -> "Bei Jing".
std::string capitalized(std::string_view text);

}  // namespace fnd
