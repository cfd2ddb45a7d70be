#include "platform/services/StoreJsonFile.h"

#include <string_view>
#include <system_error>

#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/json/JsonText.h"

namespace svc {

namespace {

namespace fs = std::filesystem;

// True for an item (the link followed) that exists and is not a regular file.
bool isOtherThanAFile(const fs::path& path) {
    std::error_code error;
    const auto kind = fs::status(path, error).type();
    return !error && kind != fs::file_type::regular && kind != fs::file_type::not_found;
}

StoreJsonFile withState(StoreJsonFileState state) { return {state, fnd::Json(), {}}; }

}  // namespace

StoreJsonFile readStoreJsonFile(const fs::path& path, std::uintmax_t maxBytes) {
    if (!fnd::FileSystem::exists(path)) return withState(StoreJsonFileState::Missing);
    if (isOtherThanAFile(path)) return withState(StoreJsonFileState::Damaged);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return withState(StoreJsonFileState::Unavailable);
    if (size > maxBytes) return withState(StoreJsonFileState::Damaged);
    // Never more than one byte past the limit: the file may have grown since its size was taken,
    // or be one whose size says nothing of what it holds.
    const auto bytes = fnd::FileSystem::readFile(path, static_cast<std::size_t>(maxBytes) + 1);
    if (!bytes) return withState(StoreJsonFileState::Unavailable);
    if (bytes->size() > maxBytes) return withState(StoreJsonFileState::Damaged);
    auto json = fnd::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json) return withState(StoreJsonFileState::Damaged);
    return {StoreJsonFileState::Read, std::move(*json), std::move(*bytes)};
}

}  // namespace svc
