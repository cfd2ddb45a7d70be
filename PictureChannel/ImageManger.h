#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/files/Bytes.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
}

// The app's picture files in the Documents folder: "imgCache", named pictures stored as PNG
// (the drawer's team icons), and "imgAlbum", the user's downloaded pictures with the bytes as
// they were served. A download saves into "imgAlbum" and the saved-photos album, one at a
// time, with a progress HUD. Main thread, but for the fetch, encoding and writing of a save.
class ImageManger {
public:
    // (saved, the failure): the album took the picture, or why not.
    using SaveStateBlock = std::function<void(bool success, const std::optional<fnd::Error>& error)>;

    // The domain of the refusals of a download (busy, already saved).
    static constexpr const char* kRefusalErrorDomain = "ImageMangerErrorDomain";
    static constexpr long kRefusalBusy = 1;
    static constexpr long kRefusalAlreadySaved = 2;

    static ImageManger& sharedManager();

    // ---- "imgCache" ----
    // Whether a picture is stored under the name.
    bool imageExitAtPathWithImageName(std::string_view name) const;
    // The stored picture, or a null image.
    gfx::Image imageReadFromPathWithImageName(std::string_view name) const;
    // Stores the picture as PNG under the name (replacing an earlier one); false on failure.
    bool imageSaveToPathWithImageName(std::string_view name, const gfx::Image& image) const;
    // The file a name is stored in. Names are often picture URLs: a name that is not a plain
    // file name (a separator, a leading dot, empty) is stored under its MD5 digest, so that no
    // name can reach outside the folder.
    static std::filesystem::path pathForImageName(std::string_view name);

    // ---- "imgAlbum" ----
    bool imageAblumExitAtPathWithImageName(std::string_view name) const;
    // Writes the bytes unchanged, atomically; no bytes write nothing. False when nothing was written.
    bool imageAblumSaveToPathWithImageName(std::string_view name, const fnd::Bytes& data) const;
    gfx::Image imageAblumReadFromPathWithImageName(std::string_view name) const;
    // "file://" and the escaped path.
    std::string imageAblumURLWithImageName(std::string_view name) const;
    std::filesystem::path imageAblumPathWithImageName(std::string_view name) const;
    // The file a "file://" address names when it lies inside "imgAlbum" (links resolved); none
    // for any other address or file.
    std::optional<std::filesystem::path> imageAblumPathForURL(std::string_view url) const;
    // The saved pictures, relative to the folder, as the file system lists them; names that
    // begin with "." are left out.
    std::vector<std::string> imageAblumALlImageNames() const;
    // Removes the file when it exists; errors are ignored.
    void imageDeleteAtPath(const std::filesystem::path& path) const;

    // The file name a picture address is saved under: its last path part without query and
    // fragment, or, when that is no safe file name, the MD5 of the address with a short
    // extension of it kept.
    static std::string albumNameForURL(std::string_view url);

    // Downloads the picture at the address (http or https) into "imgAlbum" and the saved-photos
    // album, with messages on `view`. A second download while one runs and a picture saved
    // before are refused with a toast and the block gets NO with the refusal. The download is
    // capped in size and time (PictureFetch); only bytes of a known picture format are written,
    // and a failed fetch or write calls the block back with NO and its error. Without
    // `allowsLocalNetwork` (a picture a stranger named) the fetch reaches no address of this
    // machine or a private network.
    void imageDownWithURL(const std::string& url, const std::shared_ptr<ui::View>& view, SaveStateBlock block,
                          bool allowsLocalNetwork = true);
    // Saves a picture in memory (PNG, else JPEG) under the name, without the busy check; a
    // name already saved gets "-1", "-2", ... before its extension. A failed write calls the
    // block back with NO and its error.
    void imageDownWithImage(const gfx::Image& image, const std::shared_ptr<ui::View>& view,
                            const std::string& imageName, SaveStateBlock block);
    // The album's answers: the busy flag is cleared and the HUD dismissed.
    void image(const std::optional<fnd::Error>& error);
    void video(const std::optional<fnd::Error>& error);

    // Whether a download or save runs.
    bool isDowning() const { return _isDowning; }
    void resetForTesting();

private:
    ImageManger();
    void makeFolders() const;
    // Hands the bytes to the saved-photos album and reports its answer.
    void saveToPhotoAlbum(const fnd::Bytes& data, SaveStateBlock block);
    void refuse(const std::shared_ptr<ui::View>& view, const char* message, long code, const SaveStateBlock& block);
    // From a background write into "imgAlbum": posts its outcome to the main loop, which ends
    // the save on a failure and hands the bytes to the saved-photos album otherwise.
    static void answerAlbumWrite(std::uint64_t generation, std::optional<fnd::Error> failure, fnd::Bytes data,
                                 SaveStateBlock block);
    // Ends a save that failed before the album: the busy flag and the HUD go, the block gets NO.
    void endSave(const fnd::Error& error, SaveStateBlock block);

    bool _isDowning = false;
    // Ends the answers of downloads started before a reset (tests).
    std::uint64_t generation_ = 0;
};
