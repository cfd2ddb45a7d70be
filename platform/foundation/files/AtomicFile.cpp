/*
 * Replaces a file's contents by filling a temporary in the same folder and renaming it over the
 * target, so a reader opening the target finds the old contents or the new, not a mixture. The
 * order matters: mode, bytes and fsync come before the rename, and the folder sync and the
 * clearing of old temporaries after it. A failure before or at the rename leaves the target as it
 * was. A test hook can make the main steps fail.
 */
#include "platform/foundation/files/AtomicFile.h"

#include "platform/foundation/files/FileDescriptor.h"

#include <atomic>
#include <optional>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fnd {

namespace fs = std::filesystem;

namespace {

struct FaultHookHolder {
    std::mutex mutex;
    AtomicFile::FaultHook hook;
};

// Allocated once and not destroyed, so writes made while static objects are torn down can still
// use it.
FaultHookHolder& faultHookHolder() {
    static FaultHookHolder* const holder = new FaultHookHolder();
    return *holder;
}

bool injectedFault(AtomicWriteStep step, const fs::path& target) {
    FaultHookHolder& holder = faultHookHolder();
    AtomicFile::FaultHook hook;
    {
        // The hook is copied under the lock and called outside it, so it may itself write a file
        // or replace the hook without deadlock.
        std::lock_guard lock(holder.mutex);
        hook = holder.hook;
    }
    return hook && hook(step, target);
}

std::string temporaryPrefix(const fs::path& target) {
    // For "a.txt" the prefix is ".a.txt.tmp-", which temporaryPath completes to a name like
    // ".a.txt.tmp-4211-0".
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    return prefix;
}

// The writer's process id of a temporary named "<prefix>PID-N"; none for any other name.
std::optional<pid_t> temporaryWriter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    // "4211-0" has its dash at 4 and gives 4211; "-3" and "42-" are turned away. At most nine
    // digits may precede the dash, so the number fits a pid_t.
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return std::nullopt;
    for (std::size_t at = 0; at < rest.size(); ++at) {
        if (at != dash && (rest[at] < '0' || rest[at] > '9')) return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Signal 0 only tests for existence. Failure with EPERM means the process exists under another
// user, so ESRCH alone counts as gone.
bool processIsRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes the temporaries of `target` that writers killed mid-write left behind: those of
// processes no longer running (this process's own may be in use by another thread).
void removeStaleTemporaries(const fs::path& target) {
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    fs::directory_iterator entries(target.parent_path().empty() ? fs::path(".") : target.parent_path(), error);
    if (error) return;
    for (const auto& entry : entries) {
        const auto writer = temporaryWriter(entry.path().filename().string(), prefix);
        // Zero is excluded because kill would take it as the caller's process group. Errors from
        // remove are ignored, as the new contents are already in place.
        if (writer && *writer > 0 && !processIsRunning(*writer)) fs::remove(entry.path(), error);
    }
}

// A fresh name beside the target, unique within this process and across processes.
fs::path temporaryPath(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    std::string name = temporaryPrefix(target);
    name += std::to_string(::getpid());
    name += '-';
    // The atomic counter gives threads writing the same target different names.
    name += std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered: after 4 of 10, the loop goes on with the last
        // 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the write.
void syncFolder(const fs::path& folder) {
    const FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
}

bool fillTemporary(FileDescriptor& file, const fs::path& target, std::string_view bytes, mode_t mode) {
    // open's mode passes through the umask; fchmod makes it exact.
    if (::fchmod(file.get(), mode) != 0) return false;
    if (injectedFault(AtomicWriteStep::write, target) || !writeAll(file.get(), bytes)) return false;
    // Without this sync before the rename, a system crash could leave the target's name on
    // incomplete contents.
    if (injectedFault(AtomicWriteStep::sync, target) || ::fsync(file.get()) != 0) return false;
    return file.reset();
}

}  // namespace

bool AtomicFile::write(const fs::path& target, std::string_view bytes, mode_t mode) {
    // A path ending in a slash has no file name to replace.
    if (target.filename().empty()) return false;
    if (injectedFault(AtomicWriteStep::createTemporary, target)) return false;
    const fs::path temporary = temporaryPath(target);
    // O_EXCL makes an existing file of this name an error, so a leftover from an earlier process
    // with the same id isn't overwritten.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!file.valid()) return false;
    const bool written = fillTemporary(file, target, bytes, mode);
    file.reset();
    // The tests stop at the first failure, so a partly filled temporary is not renamed. If the
    // target is a symbolic link, rename replaces the link itself.
    if (!written || injectedFault(AtomicWriteStep::rename, target) ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    removeStaleTemporaries(target);
    return true;
}

bool AtomicFile::write(const fs::path& target, const Bytes& bytes, mode_t mode) {
    return write(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

void AtomicFile::setFaultHookForTesting(FaultHook hook) {
    FaultHookHolder& holder = faultHookHolder();
    std::lock_guard lock(holder.mutex);
    // An empty hook turns fault injection off.
    holder.hook = std::move(hook);
}

}  // namespace fnd
