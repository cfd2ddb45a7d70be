/*
 * Wraps POSIX calls and std::filesystem so that failures come out as plain results. Questions
 * about an item go through one lstat helper, which sees a link itself, while the folder test
 * follows links. Listing walks the tree with that helper, and the total size is summed over the
 * listing. Nothing is kept between calls, so an answer holds only for the moment it was taken.
 */
#include "platform/foundation/files/FileSystem.h"

#include "platform/foundation/files/FileDescriptor.h"
#include "platform/foundation/files/PrivateModes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fnd {

namespace fs = std::filesystem;

namespace {

// None covers a failing lstat of any cause, an unreachable parent folder as well as a missing
// item. A dangling link has a status, so exists() is true for it and removeItem() can delete it.
std::optional<struct stat> itemStatus(const fs::path& path) {
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return status;
}

// The sorted names in one folder; empty when it cannot be read.
std::vector<fs::path> sortedEntries(const fs::path& folder) {
    std::vector<fs::path> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void appendTree(const fs::path& root, const fs::path& relative, std::vector<fs::path>& out) {
    for (const fs::path& name : sortedEntries(root / relative)) {
        const fs::path item = relative / name;
        out.push_back(item);
        const auto status = itemStatus(root / item);
        // The status is the link's own, so a link to a folder is listed but not entered, and a
        // link back up the tree cannot cause endless recursion.
        if (status && S_ISDIR(status->st_mode)) appendTree(root, item, out);
    }
}

}  // namespace

bool FileSystem::exists(const fs::path& path) { return itemStatus(path).has_value(); }

bool FileSystem::isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileSystem::createDirectory(const fs::path& path) {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    const fs::path parent = path.parent_path();
    // For "a/b/c" this makes "a", then "a/b". The root folder is its own parent, which the
    // comparison catches.
    if (!parent.empty() && parent != path && !createDirectory(parent)) return false;
    // mkdir's mode passes through the umask; the chmod makes it exact.
    if (::mkdir(path.c_str(), kPrivateFolderMode) == 0) ::chmod(path.c_str(), kPrivateFolderMode);
    // Asked afresh rather than taken from mkdir, so a folder another process made in the meantime
    // counts as success.
    return isDirectory(path);
}

std::FILE* FileSystem::openPrivateStream(const fs::path& path, const char* mode) {
    const bool append = std::strcmp(mode, "ab") == 0;
    if (!append && std::strcmp(mode, "wb") != 0) return nullptr;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int file = ::open(path.c_str(), flags, kPrivateFileMode);
    if (file < 0) return nullptr;
    // open's mode passes through the umask and leaves an existing file's mode alone.
    std::FILE* stream = ::fchmod(file, kPrivateFileMode) == 0 ? ::fdopen(file, mode) : nullptr;
    if (!stream) ::close(file);
    return stream;
}

bool FileSystem::removeItem(const fs::path& path) {
    if (!exists(path)) return false;
    std::error_code error;
    fs::remove_all(path, error);
    return !error && !exists(path);
}

bool FileSystem::copyItem(const fs::path& from, const fs::path& to) {
    if (!exists(from) || exists(to)) return false;
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (!error) return true;
    // Deleting here relies on the refusal of an existing `to` above; without it a failed copy
    // would wipe the caller's older item.
    fs::remove_all(to, error);
    return false;
}

std::optional<Bytes> FileSystem::readFile(const fs::path& path, std::size_t maxBytes) {
    // Opened without blocking: a FIFO without a writer in the file's place is refused at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) return std::nullopt;
    struct stat status{};
    // Asked of the open descriptor, so the file checked is the one read even if the path is
    // replaced meanwhile.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    Bytes contents;
    // What the file says its size is may be far beyond what it holds (a sparse file).
    constexpr std::size_t kMostReservedAtOnce = 16u << 20;
    contents.reserve(std::min({static_cast<std::size_t>(status.st_size), maxBytes, kMostReservedAtOnce}));
    std::uint8_t chunk[65536];
    while (contents.size() < maxBytes) {
        // Asks for no more than is still allowed: with maxBytes 100000 the first request is 65536
        // bytes and, after a full first chunk, the next is 34464.
        const ssize_t got = ::read(file.get(), chunk, std::min(sizeof chunk, maxBytes - contents.size()));
        if (got == 0) return contents;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        contents.insert(contents.end(), chunk, chunk + got);
    }
    return contents;
}

std::optional<std::uint64_t> FileSystem::fileSize(const fs::path& path) {
    const auto status = itemStatus(path);
    if (!status) return std::nullopt;
    return static_cast<std::uint64_t>(status->st_size);
}

std::vector<fs::path> FileSystem::listRecursive(const fs::path& folder) {
    std::vector<fs::path> items;
    if (isDirectory(folder)) appendTree(folder, fs::path(), items);
    return items;
}

std::uint64_t FileSystem::folderSize(const fs::path& folder) {
    std::uint64_t total = 0;
    for (const fs::path& item : listRecursive(folder)) {
        const auto status = itemStatus(folder / item);
        // Links and folders add nothing; a file with several hard links below the folder counts
        // once per name.
        if (status && S_ISREG(status->st_mode)) total += static_cast<std::uint64_t>(status->st_size);
    }
    return total;
}

}  // namespace fnd
