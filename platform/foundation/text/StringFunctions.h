#pragma once

#include "platform/foundation/text/CharacterSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// Plain operations on UTF-8 text, with the platform's answers for the edge cases.

// The text without the members of `set` at either end (whole code points).
std::string trim(std::string_view text, const CharacterSet& set);
// Trims CharacterSet::whitespace() / CharacterSet::whitespaceAndNewlines().
std::string trimWhitespace(std::string_view text);
std::string trimWhitespaceAndNewlines(std::string_view text);

// The pieces between occurrences of `separator`, empty pieces kept: "a,,b" -> {"a", "", "b"};
// a text without the separator (or an empty separator) gives {text}; "" gives {""}.
std::vector<std::string> split(std::string_view text, std::string_view separator);

// Every occurrence of `target`, left to right without overlaps, replaced; an empty target
// changes nothing.
std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement);

// As the platform answers: an empty prefix, suffix or part is never found.
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);

// ASCII letters only (methods, schemes, header and tag names); other bytes stay. For
// letters of any script use uppercased / lowercased in Unicode.h.
std::string asciiUppercased(std::string_view text);
std::string asciiLowercased(std::string_view text);

}  // namespace fnd
