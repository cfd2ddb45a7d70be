/*
 * Works out the app's folders from the environment on each call, with an override variable tried
 * before the fallback locations. The writable folders all start from home() and pass through
 * ensured(), so asking for a subfolder also ensures home. resources() only looks and creates
 * nothing.
 */
#include "platform/foundation/files/AppFolders.h"

#include "platform/foundation/files/FileSystem.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fnd {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both give "", so callers treat them alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path userHome() {
    if (const std::string home = environment("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with `found` null, hence both tests. pw_dir points into
    // `buffer`; the returned path copies it in time.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return fs::current_path();
}

fs::path ensured(const fs::path& folder) {
    FileSystem::createDirectory(folder);
    return folder;
}

fs::path executableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // An empty path tells resources() to skip the folder beside the executable.
    return error ? fs::path() : executable.parent_path();
}

}  // namespace

fs::path AppFolders::home() {
    if (const std::string home = environment("QUORVEX_HOME"); !home.empty()) return ensured(home);
    return ensured(userHome() / ".local" / "share" / "quorvex");
}

fs::path AppFolders::documents() { return ensured(home() / "Documents"); }

fs::path AppFolders::library() { return ensured(home() / "Library"); }

fs::path AppFolders::caches() { return ensured(home() / "Library" / "Caches"); }

fs::path AppFolders::preferences() { return ensured(home() / "Library" / "Preferences"); }

fs::path AppFolders::temporary() { return ensured(home() / "tmp"); }

fs::path AppFolders::resources() {
    if (const std::string resources = environment("QUORVEX_RESOURCES"); !resources.empty()) return resources;
    std::error_code error;
    if (const fs::path folder = executableFolder(); !folder.empty()) {
        // An executable in /opt/app/bin gives /opt/app/resources; ".." is removed from the text
        // alone, without following links.
        const fs::path beside = (folder / ".." / "resources").lexically_normal();
        if (fs::is_directory(beside, error)) return beside;
    }
    const fs::path current = fs::current_path(error);
    return (error ? fs::path(".") : current) / "resources";
}

}  // namespace fnd
