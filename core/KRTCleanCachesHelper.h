#pragma once

#include <optional>
#include <string>
#include <vector>

// Sizes and clearing of cache folders for the settings screen's cache row. Paths are absolute.
class KRTCleanCachesHelper {
public:
    // Size in megabytes: 0 when nothing is there, a file's size, or the sum over every file
    // inside a folder at any depth (64-bit sums, so folders beyond 2 GiB report correctly).
    static double sizeWithFilePath(const std::string& path);
    // Relative paths of every item inside the folder at any depth, folders included, each
    // folder before its contents; none when the folder cannot be listed.
    static std::optional<std::vector<std::string>> getAllFileNames(const std::string& path);
    // True when the item at the path (a file, or a folder with everything in it) was removed.
    static bool clearCachesWithFilePath(const std::string& path);
    // Removes every top-level entry of the folder (entries already gone are skipped). True
    // when the folder ends empty; an empty or unreadable folder answers false.
    static bool clearCachesFromDirectoryPath(const std::string& path);
};

// The same operations under a second name.
class QVCleanCachesHelper : public KRTCleanCachesHelper {};
