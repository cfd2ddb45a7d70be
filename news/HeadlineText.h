#pragma once

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

#include <string>

// A text field of a news record: "" when missing or null, a number's decimal text.
inline std::string headlineText(const fnd::Json& dic, const char* key) {
    const auto it = dic.find(key);
    return it == dic.end() ? std::string() : stripNullWithString(*it);
}
