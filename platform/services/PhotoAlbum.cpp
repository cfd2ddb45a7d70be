/*
 * Saves pictures as numbered files in one folder. Both public save methods wrap their bytes in a
 * function and pass it to store(), which settles permission on the calling thread, queues the
 * encoding and writing, and posts the outcome to the main loop. The folder is the only record of
 * what is saved: savedItems() and the choice of the next number both read the file names.
 */
#include "platform/services/PhotoAlbum.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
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
    // At most 13 characters leaves nine digits after the prefix (IMG_999999999), so stol below
    // cannot overflow; more than 4 means at least one digit is there to read.
    if (stem.size() <= 4 || stem.size() > 13 || stem.rfind("IMG_", 0) != 0 || !path.has_extension())
        return std::nullopt;
    const std::string digits = stem.substr(4);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stol(digits);
}

// Saves run one at a time, in the order asked, so that each takes the next number.
fnd::WorkQueue& albumQueue() {
    static fnd::WorkQueue queue("svc.photo-album", 1);
    return queue;
}

std::vector<std::filesystem::path> itemsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> items;
    for (const auto& name : fnd::FileSystem::listRecursive(folder)) {
        // Only files directly in the folder count; a name with a parent path lies in a subfolder.
        if (name.has_parent_path() || !itemNumber(name)) continue;
        items.push_back(folder / name);
    }
    // Sorts by number, since by name IMG_10 would come before IMG_9. The dereference holds because
    // the loop above kept only names that have a number.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return *itemNumber(a) < *itemNumber(b); });
    return items;
}

// Writes the bytes as the folder's next item: its path, or the error. Runs on the album queue.
std::pair<std::filesystem::path, std::optional<fnd::Error>> storeIn(const std::filesystem::path& folder,
                                                                     const fnd::Bytes& data) {
    // Only bytes of a picture format the album knows are stored.
    if (gfx::Image::sniffFormat(std::span<const std::uint8_t>(data)) == gfx::Image::Format::Unknown) {
        return {{}, albumError(kPhotoAlbumErrorDataUnavailable, "Data unavailable")};
    }
    const auto items = itemsIn(folder);
    // One above the highest number, whatever the kind, and gaps stay open: with IMG_1.PNG and
    // IMG_7.JPG present, the next is 8. This relies on items being sorted, and on no other save
    // running between the listing and the write.
    const long next = items.empty() ? 1 : *itemNumber(items.back()) + 1;
    const auto path = folder / ("IMG_" + std::to_string(next) + "." + extensionFor(data));
    // The folder is made at the first save that gets this far, so refused bytes leave nothing on
    // disk.
    if (!fnd::FileSystem::createDirectory(folder) || !fnd::AtomicFile::write(path, data)) {
        return {{}, albumError(kPhotoAlbumErrorWriteFailed, "Write failed")};
    }
    return {path, std::nullopt};
}

}  // namespace

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum instance;
    return instance;
}

std::filesystem::path PhotoAlbum::folder() { return fnd::AppFolders::home() / "SavedPhotos"; }

void PhotoAlbum::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion) {
    // The scripted answer is used only while the status is undecided; after that the status stands
    // and further requests report it unchanged.
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    // The status is captured by value, so the completion reports the answer to this request even
    // if the status changes before the main loop runs it.
    if (completion)
        fnd::RunLoop::main().post([completion = std::move(completion), status = status_] { completion(status); });
}

std::vector<std::filesystem::path> PhotoAlbum::savedItems() const { return itemsIn(folder()); }

// Settles an undecided status by the same rule as requestAuthorization(), so a save may come
// without an earlier request. Any status but Authorized, Restricted included, is refused as access
// denied.
std::optional<fnd::Error> PhotoAlbum::refusal() {
    if (status_ == PhotoAuthorizationStatus::NotDetermined) status_ = answer_;
    if (status_ == PhotoAuthorizationStatus::Authorized) return std::nullopt;
    return albumError(kPhotoAlbumErrorAccessDenied, "User denied access");
}

// The bytes are made (encoded), checked and written on the album queue, off the main thread;
// the completion runs on the main loop.
void PhotoAlbum::store(std::function<fnd::Bytes()> makeData, StoreCompletion completion) {
    // Checked before anything is queued, so a refused save never encodes its picture. The
    // completion is called untested here; the two callers pass a lambda that tests the user's own.
    if (auto refused = refusal()) {
        fnd::RunLoop::main().post(
            [completion = std::move(completion), refused = std::move(*refused)] { completion({}, refused); });
        return;
    }
    // folder() is evaluated now, on the calling thread, so the save goes to the folder that was
    // current when it was asked for.
    albumQueue().async([folder = folder(), makeData = std::move(makeData), completion = std::move(completion)] {
        auto [path, error] = storeIn(folder, makeData());
        fnd::RunLoop::main().post([completion = std::move(completion), path = std::move(path),
                                   error = std::move(error)] { completion(path, error); });
    });
}

void PhotoAlbum::writeImageDataToSavedPhotosAlbum(const fnd::Bytes& data, const fnd::Json& /*metadata*/,
                                                  WriteCompletion completion) {
    // Captures a copy of the bytes, because the caller's reference may be gone when the queue gets
    // to this save.
    store([data] { return data; },
          [completion = std::move(completion)](const std::filesystem::path& path, const std::optional<fnd::Error>& error) {
              if (completion) completion(error ? std::string() : "file://" + path.string(), error);
          });
}

void PhotoAlbum::saveImage(const gfx::Image& image, SaveCompletion completion) {
    // The picture is captured by value, and its PNG encoding waits until the album queue calls
    // this function.
    store([image] { return image.pngData(); },
          [completion = std::move(completion)](const std::filesystem::path&, const std::optional<fnd::Error>& error) {
              if (completion) completion(error);
          });
}

}  // namespace svc
