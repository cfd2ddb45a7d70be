#pragma once

#include <string>
#include <string_view>

namespace fnd {

// Chinese (Han) characters spelled as Mandarin pinyin without tone marks, one lower-case
// syllable per character separated by spaces ("北京" -> "bei jing"); other letters keep their
// case with accents removed ("Café" -> "Cafe"). Ill-formed bytes become "?"; thread-safe.
std::string pinyin(std::string_view text);

// The first letter of pinyin(text) in upper case ("北京" -> "B", "apple" -> "A"); "" when the
// text does not start with a letter.
std::string pinyinInitial(std::string_view text);

}  // namespace fnd
