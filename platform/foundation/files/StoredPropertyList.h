#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/files/StoredFile.h"

#include <filesystem>
#include <optional>

namespace fnd {

enum class PropertyListRoot { dictionary, list };

// The root of the property list stored at `path`, read by readStoredFile: an absent file gives
// an empty root, and so does a damaged one, once moved aside. None when the file cannot be
// opened or read now (it stays in place) or cannot be moved aside: the caller then writes
// nothing over it.
std::optional<Json> readStoredPropertyList(const std::filesystem::path& path, PropertyListRoot root);

}  // namespace fnd
