#include "platform/foundation/files/StoredPropertyList.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"

#include <string>

namespace fnd {

namespace {

// True for an item (the link followed) that exists and is not a regular file.
bool isOtherThanARegularFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto kind = std::filesystem::status(path, error).type();
    return !error && kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found;
}

}  // namespace

bool moveUnreadableFileAside(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string asideName = name + ".unreadable";
        if (attempt > 1) asideName += '-' + std::to_string(attempt);
        const auto aside = path.parent_path() / asideName;
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(path, aside, error);
        if (error) break;
        log("stored file " + name + " cannot be read: kept as " + asideName);
        return true;
    }
    log("stored file " + name + " cannot be read and cannot be moved aside");
    return false;
}

std::optional<Json> readStoredPropertyList(const std::filesystem::path& path, PropertyListRoot root) {
    const bool dictionary = root == PropertyListRoot::dictionary;
    const Json empty = dictionary ? Json::object() : Json::array();
    if (!FileSystem::exists(path)) return empty;
    // A file that cannot be opened or read now may well be readable later: it stays in place and
    // nothing is written over it. Bytes that were read and are no such root are set aside, and
    // so is an item that is no file at all (a folder in the file's place). One byte past the
    // size limit is enough to refuse a larger file.
    const auto bytes = FileSystem::readFile(path, PropertyListLimits::kMaxBytes + 1);
    if (!bytes && !isOtherThanARegularFile(path)) {
        log("stored file " + path.filename().string() + " cannot be opened now: left in place");
        return std::nullopt;
    }
    auto read = bytes ? PropertyList::parse(*bytes) : std::nullopt;
    if (read && (dictionary ? read->is_object() && !PropertyList::isDate(*read) : read->is_array())) return read;
    if (!moveUnreadableFileAside(path)) return std::nullopt;
    return empty;
}

}  // namespace fnd
