#pragma once

#include "platform/foundation/JsonFwd.h"

#include <filesystem>
#include <optional>

namespace fnd {

// A stored property list that exists but cannot be read as the root it should have is moved
// aside before anything writes over it, so that what it holds stays on disk for the user or
// support to recover.

enum class PropertyListRoot { dictionary, list };

// Moves the item at `path` to "<name>.unreadable" beside it (".unreadable-2", "-3", ... when that
// is taken). False when nothing could be moved.
bool moveUnreadableFileAside(const std::filesystem::path& path);

// The root of the property list stored at `path`. An absent file gives an empty root; a file
// whose bytes do not read as such a root (damaged, beyond PropertyListLimits, another kind of
// root), or an item that is no file, is moved aside and gives an empty root too. None when the
// file cannot be opened or read now (it stays in place) or cannot be moved aside: the caller
// then writes nothing over it.
std::optional<Json> readStoredPropertyList(const std::filesystem::path& path, PropertyListRoot root);

}  // namespace fnd
