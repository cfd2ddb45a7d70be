#pragma once

#include "platform/foundation/files/Bytes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace fnd {

// File and folder helpers. None of them throws: failures come back as false, none or an
// empty result. Symbolic links are never followed into folders (a link is an item of its own).
class FileSystem {
public:
    static bool exists(const std::filesystem::path& path);
    static bool isDirectory(const std::filesystem::path& path);

    // Creates the folder and any missing intermediate folders, each new one private (0700, see
    // PrivateModes.h); folders already there keep their mode. True when a folder stands at the
    // path afterwards (including when it was there already).
    static bool createDirectory(const std::filesystem::path& path);

    // Opens a file for writing as a stdio stream, making it when missing ("wb" empties it, "ab"
    // appends to it); the file is then private (0600) whether it was new or not. Null on failure.
    static std::FILE* openPrivateStream(const std::filesystem::path& path, const char* mode);

    // Removes a file, a link or a whole folder tree. False when nothing was there or when
    // something could not be removed.
    static bool removeItem(const std::filesystem::path& path);

    // Copies a file, a link or a whole folder tree to `to`, which must not exist yet (its folder
    // must). False when the copy fails; nothing is then left at `to`.
    static bool copyItem(const std::filesystem::path& from, const std::filesystem::path& to);

    // The whole contents of a regular file, or its first `maxBytes` when it is longer; none when
    // it is missing, unreadable or no regular file (a FIFO is refused without waiting for a
    // writer). Stored files of the app folder are read by fnd::readStoredFile instead.
    static std::optional<Bytes> readFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

    // The size in bytes recorded for the item itself (a file's length, a folder's own entry);
    // none when there is no item.
    static std::optional<std::uint64_t> fileSize(const std::filesystem::path& path);

    // Every item below `folder`, as paths relative to it, in a stable order: the entries of each
    // folder sorted by name, each folder listed right before its own contents. Empty when the
    // folder is missing; unreadable subfolders are listed but not entered.
    static std::vector<std::filesystem::path> listRecursive(const std::filesystem::path& folder);

    // The sum of the sizes of all files below `folder` (in 64 bits); 0 for a missing folder.
    static std::uint64_t folderSize(const std::filesystem::path& folder);
};

}  // namespace fnd
