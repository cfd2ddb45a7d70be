/*
 * Stores dictionaries and arrays as property list files, named by the caller, in the app's
 * documents folder. Reads, writes, deletion and the existence test share documentPath, so the same
 * name reaches the same file in each of them. Nothing is cached: each call goes to the file
 * system.
 */
#include "core/Common.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"

namespace {

std::filesystem::path documentPath(const std::string& fileName) { return fnd::AppFolders::documents() / fileName; }

std::optional<fnd::Json> readRoot(const std::string& fileName, bool dictionary) {
    const auto path = documentPath(fileName);
    // A file that doesn't exist gives an empty optional before any parsing is tried.
    if (!fnd::FileSystem::exists(path)) return std::nullopt;
    return dictionary ? fnd::PropertyList::readDictionary(path) : fnd::PropertyList::readList(path);
}

}  // namespace

std::optional<fnd::Json> Common::plistReadDicFormFile(const std::string& fileName) { return readRoot(fileName, true); }

std::optional<fnd::Json> Common::plistReadArrFormFile(const std::string& fileName) { return readRoot(fileName, false); }

bool Common::plistWriteDicToFile(const fnd::Json& dic, const std::string& fileName) {
    // The wrong kind of root is refused before the file is touched, so existing contents stay as
    // they were.
    if (!dic.is_object()) return false;
    const bool written = fnd::PropertyList::write(documentPath(fileName), dic);
    if (written) fnd::log("=-=-");
    return written;
}

bool Common::plistWriteArrToFile(const fnd::Json& arr, const std::string& fileName) {
    // Mirrors the dictionary check: only an array is accepted, to match plistReadArrFormFile.
    if (!arr.is_array()) return false;
    const bool written = fnd::PropertyList::write(documentPath(fileName), arr);
    if (written) fnd::log("文件plist 创建成功");
    return written;
}

void Common::plistDeletaFileDataWithFileName(const std::string& fileName) {
    const auto path = documentPath(fileName);
    // Deleting a missing file is not an error, and the log line appears only after a removal that
    // succeeded.
    if (fnd::FileSystem::exists(path) && fnd::FileSystem::removeItem(path)) fnd::log("dalete");
}

bool Common::plistFileExitAtPath(const std::string& fileName) {
    return fnd::FileSystem::exists(documentPath(fileName));
}
