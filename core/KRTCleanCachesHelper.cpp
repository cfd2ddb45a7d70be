/*
 * Measures, lists and clears folders through the platform's file system, keeping no state.
 * topLevelEntries tells an unreadable folder (no value) from an empty one (an empty list), and the
 * listing and clearing functions rely on that difference.
 */
#include "core/KRTCleanCachesHelper.h"

#include "platform/foundation/files/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;

// The folder's own entries, or none when it cannot be read.
std::optional<std::vector<std::filesystem::path>> topLevelEntries(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::vector<std::filesystem::path> paths;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) return std::nullopt;
        paths.push_back(entries->path());
    }
    return paths;
}

bool isEmptyFolder(const std::filesystem::path& folder) {
    const auto entries = topLevelEntries(folder);
    return entries && entries->empty();
}

}  // namespace

double KRTCleanCachesHelper::sizeWithFilePath(const std::string& path) {
    if (!fnd::FileSystem::exists(path)) return 0;
    if (!fnd::FileSystem::isDirectory(path)) {
        // A size that cannot be read counts as 0; 1,572,864 bytes answer 1.5.
        return static_cast<double>(fnd::FileSystem::fileSize(path).value_or(0)) / kBytesPerMegabyte;
    }
    return static_cast<double>(fnd::FileSystem::folderSize(path)) / kBytesPerMegabyte;
}

std::optional<std::vector<std::string>> KRTCleanCachesHelper::getAllFileNames(const std::string& path) {
    // The extra listing only proves that the folder can be read, so an empty result below means an
    // empty folder.
    if (!fnd::FileSystem::isDirectory(path) || !topLevelEntries(path)) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& relative : fnd::FileSystem::listRecursive(path)) names.push_back(relative.string());
    return names;
}

bool KRTCleanCachesHelper::clearCachesWithFilePath(const std::string& path) {
    return fnd::FileSystem::removeItem(path);
}

bool KRTCleanCachesHelper::clearCachesFromDirectoryPath(const std::string& path) {
    const auto entries = topLevelEntries(path);
    if (!entries || entries->empty()) return false;
    // The entries were collected beforehand, so removing them does not disturb a running directory
    // iteration.
    for (const auto& entry : *entries) {
        if (fnd::FileSystem::exists(entry)) clearCachesWithFilePath(entry.string());
    }
    // Single failures are not tracked; the folder is listed again, and anything left in it answers
    // false.
    return isEmptyFolder(path);
}
