#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// Null-safe readings of untyped JSON values, used by every model and screen that shows or
// stores a server value.

// A text as it is; a number as its decimal text (12 -> "12", 1.5 -> "1.5", true -> "1");
// anything else (null, a list, a dictionary) as "".
std::string stripNullWithString(const fnd::Json& value);

// Removes JSON nulls from a list or a dictionary and, recursively, from every list and
// dictionary inside it. Other values are left as they are.
void stripNullValues(fnd::Json& container);
