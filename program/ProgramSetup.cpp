#include "program/ProgramSetup.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolderPrivacy.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

bool holdsResources(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "hosts.json", error);
}

}  // namespace

bool prepareProgramEnvironment(const ProgramOptions& options, const char* argv0,
                               std::optional<fnd::AppFolderLock>& folderLock, std::string& error) {
    std::error_code failure;
    const std::filesystem::path home = std::filesystem::absolute(options.home, failure);
    if (failure) {
        error = "the app folder " + options.home.string() + " cannot be made";
        return false;
    }
    // The folder holds the sign-in cookies and the login store: it is the user's alone.
    const auto privacy = fnd::makeAppFolderPrivate(home);
    if (privacy.refusal) {
        error = "the app folder " + home.string() + " cannot be made private: " + *privacy.refusal;
        return false;
    }
    // One program per app folder: a second copy would write the receipt, the store's transactions
    // and the preferences from its own memory over the first one's.
    auto locked = fnd::AppFolderLock::acquire(home);
    if (!locked.lock) {
        error = locked.reason;
        return false;
    }
    folderLock = std::move(locked.lock);
    if (privacy.tightened > 0) {
        fnd::log("the app folder " + home.string() + " was open to other users; made it private (" +
                 std::to_string(privacy.tightened) + " folders and files)");
    }
    setenv("QUORVEX_HOME", home.c_str(), 1);

    // The resources: $QUORVEX_RESOURCES, else beside the executable, else the source tree's.
    if (const char* set = std::getenv("QUORVEX_RESOURCES"); set && *set) return true;
    std::error_code ignored;
    const auto executable = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ignored);
    for (const auto& candidate : {executable.parent_path() / ".." / "resources", executable.parent_path() / "resources",
                                  std::filesystem::path(QV_SOURCE_RESOURCES_DIR)}) {
        if (holdsResources(candidate)) {
            setenv("QUORVEX_RESOURCES", std::filesystem::weakly_canonical(candidate, ignored).c_str(), 1);
            break;
        }
    }
    return true;
}
