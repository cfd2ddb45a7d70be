#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/Bytes.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace svc {

enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

inline constexpr const char* kPhotoAlbumErrorDomain = "ALAssetsLibraryErrorDomain";
inline constexpr long kPhotoAlbumErrorWriteFailed = -3301;
inline constexpr long kPhotoAlbumErrorDataUnavailable = -3310;
inline constexpr long kPhotoAlbumErrorAccessDenied = -3311;

// The device's saved-photos album: a folder in the app home (SavedPhotos/), one file per
// picture, named "IMG_<n>.<kind>" and holding the bytes exactly as given. Saving needs the
// user's permission, asked on first use and answered as tests script it (granted by
// default). Completions always run, on the main loop: bytes of no known picture format
// (PNG, JPEG, GIF, WebP), refused access and failed writes come back as errors. Called on
// the main thread; the encoding and writing of a save happen on a background queue, one save
// at a time in the order asked.
class PhotoAlbum {
public:
    using WriteCompletion = std::function<void(const std::string& assetURL, const std::optional<fnd::Error>& error)>;
    using SaveCompletion = std::function<void(const std::optional<fnd::Error>& error)>;

    static PhotoAlbum& shared();

    PhotoAuthorizationStatus authorizationStatus() const { return status_; }
    void requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion);

    // Saves encoded picture bytes unchanged (metadata is kept aside, not written).
    void writeImageDataToSavedPhotosAlbum(const fnd::Bytes& data, const fnd::Json& metadata,
                                          WriteCompletion completion);
    // Saves a picture as PNG.
    void saveImage(const gfx::Image& image, SaveCompletion completion);

    static std::filesystem::path folder();
    // The saved files, oldest first.
    std::vector<std::filesystem::path> savedItems() const;

    void setAuthorizationAnswerForTesting(PhotoAuthorizationStatus answer) { answer_ = answer; }
    void setAuthorizationStatusForTesting(PhotoAuthorizationStatus status) { status_ = status; }

    void resetForTesting() { *this = PhotoAlbum(); }

private:
    PhotoAlbum() = default;
    using StoreCompletion =
        std::function<void(const std::filesystem::path& path, const std::optional<fnd::Error>& error)>;
    // The error a save is refused with when access is not granted (asked on first use).
    std::optional<fnd::Error> refusal();
    // Stores the bytes `makeData` gives as the next item; the completion gets the saved file's
    // path or the error.
    void store(std::function<fnd::Bytes()> makeData, StoreCompletion completion);

    PhotoAuthorizationStatus status_ = PhotoAuthorizationStatus::NotDetermined;
    PhotoAuthorizationStatus answer_ = PhotoAuthorizationStatus::Authorized;
};

}  // namespace svc
