#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

namespace fnd {

// How models read one untyped JSON value. Each answers none when the value cannot
// stand for the wanted kind (null, an object, an array, or a text that is no number
// where a number is wanted), so that the caller keeps its default.
//
//   jsonAsText:     a string as is; a number as numberText (12 -> "12", 1.5 -> "1.5");
//                   a boolean as "1" or "0".
//   jsonAsLongLong: an integer as is (clamped); a floating number truncated towards
//                   zero and clamped (NaN -> 0); a boolean as 1 or 0; a string that
//                   begins with a number (after blanks and a sign) as its leading
//                   integer ("12abc" -> 12, "3.9" -> 3); other strings give none.
//   jsonAsDouble:   a number; a boolean as 1 or 0; a string that begins with a
//                   number as its floating reading ("3.5kg" -> 3.5).
//   jsonAsBool:     a boolean; a number as "not zero"; a string as textBoolValue
//                   ("YES", "true", "1" -> true; "NO", "0", "" -> false).
std::optional<std::string> jsonAsText(const Json& value);
std::optional<long long> jsonAsLongLong(const Json& value);
std::optional<double> jsonAsDouble(const Json& value);
std::optional<bool> jsonAsBool(const Json& value);
// jsonAsText where it answers; any other value (null, object, array) as its JSON text.
std::string jsonTextOrDump(const Json& value);

// The same readings with a value for "none" (0, 0.0, "" unless given).
long long jsonInteger(const Json& value, long long fallback = 0);
double jsonDouble(const Json& value, double fallback = 0.0);
std::string jsonText(const Json& value, const std::string& fallback = {});

// The two boolean readings in use; null, objects and arrays are false in both.
//   jsonBoolSkippingSignAndZeros: jsonAsBool (a text as textBoolValue: after blanks, a sign
//                   and any zeros, Y, y, T, t or 1-9 is true: "007" and "+1" are true).
//   jsonBoolByFirstCharacter: a text is true when its first character after blanks is Y, y,
//                   T, t or 1-9 ("007", "+1" and "-1" are false); numbers and booleans
//                   read as in jsonAsBool. The configuration's booleans read so.
bool jsonBoolSkippingSignAndZeros(const Json& value);
bool jsonBoolByFirstCharacter(const Json& value);

}  // namespace fnd
