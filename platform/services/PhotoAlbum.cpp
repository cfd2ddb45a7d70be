#include "platform/services/PhotoAlbum.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/graphics/Image.h"

namespace svc {

namespace {

fnd::Error albumError(long code, const std::string& description) {
    return fnd::Error{kPhotoAlbumErrorDomain, code, description, nullptr};
}

std::string extensionFor(const fnd::Bytes& data) {
    switch (gfx::Image::sniffFormat(std::span<const std::uint8_t>(data))) {
        case gfx::Image::Format::Png:
            return "PNG";
        case gfx::Image::Format::Jpeg:
            return "JPG";
        case gfx::Image::Format::Gif:
            return "GIF";
        case gfx::Image::Format::Webp:
            return "WEBP";
        case gfx::Image::Format::Unknown:
            break;
    }
    return "";  // never stored: store() refuses bytes of no known format
}

// The number n of a saved item "IMG_<n>.<kind>"; none for any other name.
std::optional<long> itemNumber(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    if (stem.size() <= 4 || stem.size() > 13 || stem.rfind("IMG_", 0) != 0 || !path.has_extension())
        return std::nullopt;
    const std::string digits = stem.substr(4);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stol(digits);
}

}  // namespace

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum instance;
    return instance;
}

std::filesystem::path PhotoAlbum::folder() { return fnd::AppFolders::home() / "SavedPhotos"; }

void PhotoAlbum::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion) {
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (completion)
        fnd::RunLoop::main().post([completion = std::move(completion), status = status_] { completion(status); });
}

std::vector<std::filesystem::path> PhotoAlbum::savedItems() const {
    std::vector<std::filesystem::path> items;
    for (const auto& name : fnd::FileSystem::listRecursive(folder())) {
        if (name.has_parent_path() || !itemNumber(name)) continue;
        items.push_back(folder() / name);
    }
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return *itemNumber(a) < *itemNumber(b); });
    return items;
}

std::pair<std::filesystem::path, std::optional<fnd::Error>> PhotoAlbum::store(const fnd::Bytes& data) {
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (status_ != PhotoAuthorizationStatus::Authorized) {
        return {{}, albumError(kPhotoAlbumErrorAccessDenied, "User denied access")};
    }
    // Only bytes of a picture format the album knows are stored.
    if (gfx::Image::sniffFormat(std::span<const std::uint8_t>(data)) == gfx::Image::Format::Unknown) {
        return {{}, albumError(kPhotoAlbumErrorDataUnavailable, "Data unavailable")};
    }
    const auto items = savedItems();
    const long next = items.empty() ? 1 : *itemNumber(items.back()) + 1;
    const auto path = folder() / ("IMG_" + std::to_string(next) + "." + extensionFor(data));
    if (!fnd::FileSystem::createDirectory(folder()) || !fnd::AtomicFile::write(path, data)) {
        return {{}, albumError(kPhotoAlbumErrorWriteFailed, "Write failed")};
    }
    return {path, std::nullopt};
}

void PhotoAlbum::writeImageDataToSavedPhotosAlbum(const fnd::Bytes& data, const fnd::Json& /*metadata*/,
                                                  WriteCompletion completion) {
    auto [path, error] = store(data);
    const std::string url = error ? std::string() : "file://" + path.string();
    if (!completion) return;
    fnd::RunLoop::main().post(
        [completion = std::move(completion), url, error = std::move(error)] { completion(url, error); });
}

void PhotoAlbum::saveImage(const gfx::Image& image, SaveCompletion completion) {
    auto [path, error] = store(image.pngData());
    if (!completion) return;
    fnd::RunLoop::main().post([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

}  // namespace svc
