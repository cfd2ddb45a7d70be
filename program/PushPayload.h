#pragma once

#include "platform/foundation/JsonFwd.h"

#include <filesystem>
#include <optional>
#include <string>

// Reads a push payload file: a JSON object, as the platform hands a remote notification over.
// None, with `error` set, when the file cannot be read or holds no JSON object (nesting past
// fnd::kMaxJsonDepth included).
std::optional<fnd::Json> readPushPayload(const std::filesystem::path& path, std::string& error);
