#pragma once

#include "platform/foundation/files/FileDescriptor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

// One program per app folder: two copies would each write the receipt, the store's transactions
// and the preferences from their own memory over the other's. The lock is an exclusive advisory
// lock (flock) on the lock file in the app folder, held as long as the object lives; the system
// releases it when the process ends, however it ends.
class AppFolderLock {
public:
    static constexpr const char* kLockFileName = ".quorvex.lock";

    enum class Refusal {
        // Another process holds the folder.
        InUse,
        // The folder or its lock file cannot be made or opened.
        Unavailable,
    };

    struct Result;

    // Takes the lock of `folder` without waiting, making the folder (private) and the lock file
    // (0600) when missing; nothing else in the folder is touched.
    static Result acquire(const std::filesystem::path& folder);

    AppFolderLock(AppFolderLock&&) = default;
    AppFolderLock& operator=(AppFolderLock&&) = default;

private:
    explicit AppFolderLock(std::unique_ptr<FileDescriptor> file) : file_(std::move(file)) {}
    std::unique_ptr<FileDescriptor> file_;
};

struct AppFolderLock::Result {
    std::optional<AppFolderLock> lock;
    std::optional<Refusal> refusal;
    std::string reason;  // why, when refused
};

}  // namespace fnd
