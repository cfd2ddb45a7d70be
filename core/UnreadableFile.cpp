#include "core/UnreadableFile.h"

#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"

#include <filesystem>

namespace {

// True for an item (the link followed) that exists and is not a regular file.
bool isOtherThanAFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto kind = std::filesystem::status(path, error).type();
    return !error && kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found;
}

std::optional<fnd::Json> readOrSetAside(const std::string& fileName, bool dictionary) {
    const fnd::Json empty = dictionary ? fnd::Json::object() : fnd::Json::array();
    if (!Common::plistFileExitAtPath(fileName)) return empty;
    // A file that cannot be opened or read now may well be readable later: it stays in place and
    // nothing is written over it. Bytes that were read and are no such root are set aside, and
    // so is an item that is no file at all (a folder in the file's place).
    const auto path = fnd::AppFolders::documents() / fileName;
    const auto bytes = fnd::FileSystem::readFile(path);
    if (!bytes && !isOtherThanAFile(path)) {
        fnd::log("stored file " + fileName + " cannot be opened now: left in place");
        return std::nullopt;
    }
    const auto root = bytes ? fnd::PropertyList::parse(*bytes) : std::nullopt;
    if (root && (dictionary ? root->is_object() : root->is_array())) return root;
    if (!moveUnreadableFileAside(fileName)) return std::nullopt;
    return empty;
}

}  // namespace

bool moveUnreadableFileAside(const std::string& fileName) {
    const auto folder = fnd::AppFolders::documents();
    const auto from = folder / fileName;
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string name = fileName + ".unreadable";
        if (attempt > 1) name += '-' + std::to_string(attempt);
        const auto to = folder / name;
        if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(from, to, error);
        if (error) break;
        fnd::log("stored file " + fileName + " cannot be read: kept as " + to.filename().string());
        return true;
    }
    fnd::log("stored file " + fileName + " cannot be read and cannot be moved aside");
    return false;
}

std::optional<fnd::Json> readListOrSetAside(const std::string& fileName) { return readOrSetAside(fileName, false); }

std::optional<fnd::Json> readDictionaryOrSetAside(const std::string& fileName) { return readOrSetAside(fileName, true); }
