#pragma once

#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <string>

// How the basketball statistics records read the values of one reply. Every reading is
// null-safe: a missing member and a value of another kind give the empty text or 0.
namespace bifen_reading {

// The member `key` of `dic` when `dic` is an object that has it; JSON null otherwise.
const fnd::Json& member(const fnd::Json& dic, const char* key);
// A text as it is; a number as its decimal text; anything else "".
std::string strippedText(const fnd::Json& value);
// A text as it is; anything else, numbers included, "".
std::string text(const fnd::Json& value);
// A number's integer part (the nearest 64-bit value beyond the range); a text's leading decimal
// integer; anything else 0.
std::int64_t integer(const fnd::Json& value);
// A text as it is; a number as the decimal text of its integer part; anything else "".
std::string pointsText(const fnd::Json& value);

}  // namespace bifen_reading
