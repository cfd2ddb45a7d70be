#pragma once

#include <string_view>

namespace fnd {

// The numeric readings of a text that models and screens use on server values.
//
// Integer readings: leading white space is skipped (ASCII blanks and line breaks,
// no-break space U+00A0, ideographic space U+3000), then an optional "+" or "-",
// then as many decimal digits as follow; anything after them is ignored. A text
// that does not begin so reads as 0 ("12abc" -> 12, "  -7" -> -7, "abc" -> 0,
// "3.9" -> 3, "0x1A" -> 0). A value beyond the type's range reads as its largest
// or smallest value.
int textIntValue(std::string_view text);
long textIntegerValue(std::string_view text);
long long textLongLongValue(std::string_view text);

// Floating readings: after the same blanks and sign, digits with an optional
// fraction and an optional exponent ("3.5kg" -> 3.5, ".5" -> 0.5, "1e3" -> 1000,
// "1e" -> 1); anything else reads as 0 ("" -> 0, "inf" -> 0, "0x10" -> 0). A
// magnitude too large gives +/- infinity, one too small gives 0.
double textDoubleValue(std::string_view text);
float textFloatValue(std::string_view text);

// Boolean reading: after leading blanks, an optional "+" or "-" and any zeros, the
// next character decides: true for Y, y, T, t or a digit 1-9 ("YES", "true", "1",
// "+1", "-1", "007" are true; "0", "", "NO", "false", "0.5", "-0" are false).
bool textBoolValue(std::string_view text);

// True when the text, after the same blanks and an optional sign, begins with a
// digit or with "." and a digit: the texts whose numeric readings mean something.
bool textBeginsWithNumber(std::string_view text);

}  // namespace fnd
