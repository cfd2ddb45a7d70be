#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace fnd {

// What making the app folder private at start came to.
struct AppFolderPrivacy {
    // Why the folder cannot be made private ("it belongs to another user", ...); nothing in it
    // was changed then.
    std::optional<std::string> refusal;
    // The folders and files that others could reach and that are now 0700 and 0600.
    std::size_t tightened = 0;
};

// Makes `home` the user's own app folder: a missing one is created 0700 (see
// FileSystem::createDirectory); in an existing one every folder and file that its group or others
// may use is made 0700 or 0600 (symbolic links are left as they are and not followed). A folder
// that is not this user's, or that this user may not write, is refused and left unchanged.
AppFolderPrivacy makeAppFolderPrivate(const std::filesystem::path& home);

}  // namespace fnd
