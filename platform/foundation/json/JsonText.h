#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// JSON text to and from `fnd::Json`, as the platform's JSON reader and writer do it.
//
// Reading accepts any JSON value at the top level, not only objects and arrays
// (a bare "text", 12, true or null is a value), keeps the key order of objects and
// keeps null apart from an absent key. Bad text (invalid syntax, invalid UTF-8,
// nesting deeper than kMaxJsonDepth, trailing garbage, empty input) gives none and,
// when `error` is given, a message saying where and why. Nothing is thrown.
inline constexpr int kMaxJsonDepth = 512;
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Compact text: no white space, non-ASCII characters kept as UTF-8, "/" not escaped.
// Texts holding invalid UTF-8 are written with U+FFFD in place of the bad bytes.
std::string dumpJson(const Json& value);

// Pretty text, laid out as the platform's writer does: two spaces of indent per
// level, one member or element per line, `"key" : value`; empty containers as
// "{}" and "[]". Same escaping rules as dumpJson.
std::string dumpJsonPretty(const Json& value);

// The description of a value, as "%@" prints it: a string as its text, a number
// as numberText, a boolean as "1" or "0", null as "<null>", objects and arrays as
// their pretty JSON text.
std::string jsonDescription(const Json& value);

}  // namespace fnd
