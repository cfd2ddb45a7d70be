#include "platform/foundation/files/AppFolderPrivacy.h"

#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PrivateModes.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fnd {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// Why an existing folder cannot be the user's own app folder; none when it can.
std::optional<std::string> refusalOf(const fs::path& home, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) return "it is not a folder";
    if (status.st_uid != ::geteuid()) return "it belongs to another user";
    if (::access(home.c_str(), W_OK | X_OK) != 0) return "it is not writable";
    return std::nullopt;
}

// Takes the group's and others' access away from one folder or file; true when it had any.
bool tighten(const fs::path& item) {
    struct stat status{};
    if (::lstat(item.c_str(), &status) != 0 || (status.st_mode & kOthersBits) == 0) return false;
    if (S_ISDIR(status.st_mode)) return ::chmod(item.c_str(), kPrivateFolderMode) == 0;
    if (S_ISREG(status.st_mode)) return ::chmod(item.c_str(), kPrivateFileMode) == 0;
    return false;
}

}  // namespace

AppFolderPrivacy makeAppFolderPrivate(const fs::path& home) {
    AppFolderPrivacy outcome;
    struct stat status{};
    if (::stat(home.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            outcome.refusal = std::generic_category().message(errno);
        } else if (!FileSystem::createDirectory(home)) {
            outcome.refusal = "it cannot be created";
        }
        return outcome;
    }
    outcome.refusal = refusalOf(home, status);
    if (outcome.refusal) return outcome;
    // The folder itself is followed when it is a link; the items below it are not.
    if ((status.st_mode & kOthersBits) != 0 && ::chmod(home.c_str(), kPrivateFolderMode) == 0) ++outcome.tightened;
    for (const fs::path& item : FileSystem::listRecursive(home)) {
        if (tighten(home / item)) ++outcome.tightened;
    }
    return outcome;
}

}  // namespace fnd
