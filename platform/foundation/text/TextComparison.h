#pragma once

#include <string>
#include <string_view>

namespace fnd {

// Which differences a comparison ignores: letter case (full case folding, so "ß" matches
// "SS") and diacritics (accents and other combining marks, so "é" matches "e").
struct TextFolding {
    bool ignoreCase = true;
    bool ignoreDiacritics = false;
};

inline constexpr TextFolding kIgnoreCase{true, false};
inline constexpr TextFolding kIgnoreCaseAndDiacritics{true, true};

// The text reduced to the form compared under `folding` (decomposed, marks removed when asked,
// case folded when asked). Ill-formed bytes become U+FFFD.
std::string foldedText(std::string_view text, TextFolding folding);

// `text` holds `part` under the folding; an empty part is never found.
bool containsFolded(std::string_view text, std::string_view part, TextFolding folding = kIgnoreCaseAndDiacritics);
// `text` starts with `prefix` under the folding; an empty prefix is never found.
bool hasPrefixFolded(std::string_view text, std::string_view prefix, TextFolding folding = kIgnoreCase);
bool equalsFolded(std::string_view a, std::string_view b, TextFolding folding = kIgnoreCase);

}  // namespace fnd
