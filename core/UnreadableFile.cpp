#include "core/UnreadableFile.h"

#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/AppFolders.h"

#include <filesystem>

namespace {

std::optional<fnd::Json> readOrSetAside(const std::string& fileName, bool dictionary) {
    auto root = dictionary ? Common::plistReadDicFormFile(fileName) : Common::plistReadArrFormFile(fileName);
    if (root && (dictionary ? root->is_object() : root->is_array())) return root;
    if (Common::plistFileExitAtPath(fileName) && !moveUnreadableFileAside(fileName)) return std::nullopt;
    return dictionary ? fnd::Json::object() : fnd::Json::array();
}

}  // namespace

bool moveUnreadableFileAside(const std::string& fileName) {
    const auto folder = fnd::AppFolders::documents();
    const auto from = folder / fileName;
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const auto to = folder / (fileName + ".unreadable" + (attempt == 1 ? "" : "-" + std::to_string(attempt)));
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
