/*
 * Claims an app folder by creating it if needed, opening its lock file and trying flock once
 * without waiting, apart from retries after a signal. Each outcome is a Result with either the
 * lock or a refusal and its reason.
 */
#include "platform/foundation/files/AppFolderLock.h"

#include "platform/foundation/files/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

namespace fnd {

AppFolderLock::Result AppFolderLock::acquire(const std::filesystem::path& folder) {
    if (!FileSystem::createDirectory(folder))
        return {std::nullopt, Refusal::Unavailable, "the app folder " + folder.string() + " cannot be made"};
    const auto path = folder / kLockFileName;
    // Not through a link: the lock belongs to this folder.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        return {std::nullopt, Refusal::Unavailable,
                "the lock file " + path.string() + " cannot be opened: " + std::strerror(errno)};
    }
    auto file = std::make_unique<FileDescriptor>(fd);
    while (::flock(file->get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        if (error == EINTR) continue;
        // flock belongs to the open file, not the process, so a second acquire in this process is
        // refused as well while the first lock is held.
        if (error == EWOULDBLOCK) {
            return {std::nullopt, Refusal::InUse,
                    "the app folder " + folder.string() + " is in use by another copy of the program"};
        }
        return {std::nullopt, Refusal::Unavailable,
                "the app folder " + folder.string() + " cannot be locked: " + std::strerror(error)};
    }
    return {AppFolderLock(std::move(file)), std::nullopt, ""};
}

}  // namespace fnd
