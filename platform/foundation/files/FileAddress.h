#pragma once

// Where a `file:` address may lead. Addresses come from pages and posts: the decision is taken on
// the path as the file system will see it (decoded, dot segments removed, symbolic links
// followed), never on the text as written.
#include "platform/foundation/net/Url.h"

#include <filesystem>
#include <optional>

namespace fnd {

// True when `inner` is `outer` or lies below it, compared part by part (both canonical).
bool isWithinFolder(const std::filesystem::path& outer, const std::filesystem::path& inner);

// The regular file a `file:` address names when it lies inside `folder` (or below it): the path
// is percent-decoded, its dot segments removed and its symbolic links resolved before it is
// compared with the folder (resolved the same way). None for another scheme, a host other than
// "" or "localhost", a path that leaves the folder, a missing file or one that is not a regular
// file (a device, a pipe, a folder).
std::optional<std::filesystem::path> regularFileInFolder(const Url& address, const std::filesystem::path& folder);

// The folder a `file:` address lies in, decoded ("/app/res" for "file:///app/res/page.html");
// none for another scheme or a path that does not decode.
std::optional<std::filesystem::path> folderOfFileAddress(const Url& address);

}  // namespace fnd
