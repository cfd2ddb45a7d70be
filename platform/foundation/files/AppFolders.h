#pragma once

#include <filesystem>

namespace fnd {

// The app's folders, laid out like the phone's sandbox:
//   <home>/Documents, <home>/Library/Caches, <home>/Library/Preferences, <home>/tmp
// where <home> is $QUORVEX_HOME, else ~/.local/share/quorvex.
// Every call reads the environment anew (tests switch folders between test cases), and
// creates the folder it names when it is missing (private to the user, 0700). A folder that
// cannot be created is still named; the write that needs it then fails on its own.
class AppFolders {
public:
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path preferences();
    static std::filesystem::path temporary();

    // The bundle's resource folder (read-only, never created): $QUORVEX_RESOURCES, else
    // <folder of the executable>/../resources when that exists, else ./resources.
    static std::filesystem::path resources();
};

}  // namespace fnd
