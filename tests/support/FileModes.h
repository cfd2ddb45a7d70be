#pragma once
// Permission bits of stored files, the process's umask for the length of a test, and the items
// of a folder that its user does not keep to themselves.

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qvtest {

// The permission bits of the item at `path` (not following a link); 0 when there is none.
inline mode_t modeOf(const std::filesystem::path& path) {
    struct stat status{};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Sets the process's umask and restores it at the end of the scope. Child processes started
// meanwhile inherit it.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t old_;
};

// "mode path" for `folder` itself and every folder and file below it that is not private
// (folders 0700, files 0600); links are not followed. Empty when all are.
inline std::vector<std::string> itemsNotPrivate(const std::filesystem::path& folder) {
    std::vector<std::string> loose;
    const auto check = [&](const std::filesystem::path& item, bool isFolder) {
        const mode_t mode = modeOf(item);
        if (mode == (isFolder ? 0700u : 0600u)) return;
        char octal[16];
        std::snprintf(octal, sizeof octal, "%o ", static_cast<unsigned>(mode));
        loose.push_back(octal + item.string());
    };
    check(folder, true);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_symlink(error)) continue;
        check(it->path(), it->is_directory(error));
    }
    return loose;
}

}  // namespace qvtest
