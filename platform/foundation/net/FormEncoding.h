#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>
#include <string_view>

namespace fnd {

// Percent-escapes one form or query component in UTF-8: letters, digits and "-._~/?"
// stay, every other byte becomes %XX (so ":#[]@!$&'()*+,;=", spaces and "%" are escaped).
std::string formEncodeComponent(std::string_view text);

// The text of a parameter value: a string as it is, a number in decimal ("12", "1.5"),
// a boolean as "1" or "0".
std::string parameterText(const Json& value);

// "key=value&..." from a dictionary, in its key order, keys and values escaped. A list
// gives "key[]=v" per element, a nested dictionary "key[sub]=v", a null the bare key.
// Anything but a dictionary gives "".
std::string formEncode(const Json& parameters);

}  // namespace fnd
