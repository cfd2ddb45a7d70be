#pragma once

#include "platform/foundation/Json.h"

#include <string>

// The text a user-centre reply (or a platform profile) holds under `key`; "" when the key is
// missing or holds no text.
inline std::string replyText(const fnd::Json& reply, const char* key) {
    if (!reply.is_object()) return "";
    const auto found = reply.find(key);
    return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}
