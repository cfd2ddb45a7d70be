/*
 * Carries a picture save from its start to the caller's block. An address is fetched, its bytes
 * are checked to be a picture and written on a background queue, and the main loop then hands them
 * to the saved-photos album; a picture in memory is encoded and written on a serial queue and
 * joins the same path at answerAlbumWrite. The later steps carry the generation read at the start
 * and stop silently once a reset has changed it. Both the album's answer and an earlier failure go
 * through image(), which clears the busy flag and the HUD.
 */
#include "PictureChannel/ImageManger.h"

#include "PictureChannel/PictureFetch.h"

#include "core/TextDigests.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/hud/ProgressHUD.h"
#include "platform/ui/hud/Toast.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr double kRefusalToastSeconds = 1;
// Room left in a file name for the temporary an atomic write makes beside the file: a dot,
// ".tmp-", a process id, a dash and a counter.
constexpr std::size_t kTemporaryNameRoom = 48;
// 255 - 48 leaves 207, counted in bytes, so a name in multi-byte letters reaches the limit with
// fewer characters.
constexpr std::size_t kLongestFileName = 255 - kTemporaryNameRoom;
constexpr std::size_t kLongestKeptExtension = 5;

// Control characters, DEL and both separators are refused, and a leading dot rules out "." and
// "..". Bytes from 0x80 up pass, so UTF-8 names are kept as they are.
bool isSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kLongestFileName || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\'; });
}

// ".jpg" of "x.jpg": letters and digits only, a few of them; "" otherwise.
std::string safeExtension(std::string_view name) {
    // The last dot decides: "a.tar.gz" gives ".gz", while "a." and "a.jpeg2000" give "" because
    // the part after the dot is empty or longer than five.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    const auto extension = name.substr(dot + 1);
    const bool plain = !extension.empty() && extension.size() <= kLongestKeptExtension &&
                       std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c); });
    return plain ? "." + std::string(extension) : "";
}

// Judged by the bytes themselves, not by the extension in the address.
bool isPicture(const fnd::Bytes& data) {
    return gfx::Image::sniffFormat(std::span<const std::uint8_t>(data)) != gfx::Image::Format::Unknown;
}

// The failure of a write, with the system's reason.
fnd::Error writeError(int code) {
    return fnd::Error{"NSPOSIXErrorDomain", code, std::strerror(code), fnd::Json::object()};
}

// Writes the bytes atomically; the system's reason when that fails.
std::optional<fnd::Error> writeAlbumFile(const std::filesystem::path& target, const fnd::Bytes& data) {
    // Cleared first so that a value left by some earlier call is not reported as the reason for
    // this write.
    errno = 0;
    if (fnd::AtomicFile::write(target, data)) return std::nullopt;
    // EIO stands in when the write fails without setting errno; code 0 would describe a success.
    return writeError(errno != 0 ? errno : EIO);
}

bool isAlbumFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The name, or the first of "<stem>-1<ext>", "<stem>-2<ext>", ... not in the folder yet.
std::string freeAlbumNameIn(const std::filesystem::path& folder, const std::string& name) {
    if (!isAlbumFile(folder / name)) return name;
    // When the ending is not a plain short extension the whole name is the stem, so a taken
    // "a.jpeg2000" becomes "a.jpeg2000-1", whereas "a.png" becomes "a-1.png".
    const std::string extension = safeExtension(name);
    const std::string stem = name.substr(0, name.size() - extension.size());
    for (std::size_t n = 1;; ++n) {
        std::string candidate = stem + "-" + std::to_string(n) + extension;
        if (!isAlbumFile(folder / candidate)) return candidate;
    }
}

fnd::WorkQueue& inMemorySaveQueue() {
    static fnd::WorkQueue queue("picture-album-saves", 1);
    return queue;
}

}  // namespace

std::string ImageManger::albumNameForURL(std::string_view url) {
    // Without a slash the whole string is the name. "p/cat.jpg?w=2" is cut to "cat.jpg?w=2" here
    // and to "cat.jpg" by the next line.
    std::string_view name = url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    // A name that reads differently once its escapes are decoded ("%2e%2e") is judged as decoded too.
    const auto decoded = fnd::percentDecode(name);
    // The name is returned with its escapes still in place; the decoded form serves only for the
    // check. "a%2Fb.jpg" decodes to "a/b.jpg" and so falls through to the digest, as does a name
    // that cannot be decoded.
    if (isSafeFileName(name) && decoded && isSafeFileName(*decoded)) return std::string(name);
    // The digest is taken over the full address, query included, so addresses that share an
    // unusable last part still get different files.
    return md5(url) + safeExtension(name);
}

// Leaves the busy flag and the HUD alone, since they may belong to a download that is still
// running.
void ImageManger::refuse(const std::shared_ptr<ui::View>& view, const char* message, long code,
                         const SaveStateBlock& block) {
    if (view) ui::Toast::show(view, message, kRefusalToastSeconds);
    if (block) block(false, fnd::Error{kRefusalErrorDomain, code, message, {}});
}

void ImageManger::imageDownWithURL(const std::string& url, const std::shared_ptr<ui::View>& view,
                                   SaveStateBlock block, bool allowsLocalNetwork) {
    const std::string name = albumNameForURL(url);
    if (_isDowning) return refuse(view, "正在下载请等待", kRefusalBusy, block);
    if (imageAblumExitAtPathWithImageName(name)) return refuse(view, "图片已下载过", kRefusalAlreadySaved, block);
    // Set before the fetch starts, so a second call made while it runs is refused above. Each way
    // out of the callback below must lead to image(), except after a reset, which has already
    // cleared the flag.
    _isDowning = true;
    ui::ProgressHUD::showWithStatus("正在下载图片", false);
    makeFolders();
    // The path is worked out here and copied into the callbacks, so the background write does not
    // need the manager.
    const auto target = imageAblumPathWithImageName(name);
    const auto generation = generation_;
    PictureFetch::start(url, [target, generation, block = std::move(block)](
                                 fnd::Bytes data, const std::optional<fnd::Error>& error) mutable {
        auto& manager = sharedManager();
        if (generation != manager.generation_) return;
        // Nothing has been written at this point, so a failed fetch leaves no file that would make
        // a retry count as already saved.
        if (error) return manager.endSave(*error, std::move(block));
        // Bytes that are no picture are not written: the album refuses them with its own error.
        if (!isPicture(data)) return manager.saveToPhotoAlbum(data, std::move(block));
        fnd::WorkQueue::global().async([target, generation, data = std::move(data), block = std::move(block)]() mutable {
            auto failure = writeAlbumFile(target, data);
            answerAlbumWrite(generation, std::move(failure), std::move(data), std::move(block));
        });
    }, allowsLocalNetwork);
}

void ImageManger::imageDownWithImage(const gfx::Image& image, const std::shared_ptr<ui::View>&,
                                     const std::string& imageName, SaveStateBlock block) {
    makeFolders();
    const auto generation = generation_;
    // Encoded and written off the main thread, one picture at a time so that each finds the
    // names taken before it.
    inMemorySaveQueue().async([image, folder = imageAblumPathWithImageName(""), name = albumNameForURL(imageName),
                               generation, block = std::move(block)]() mutable {
        fnd::Bytes data = image.pngData();
        // JPEG at full quality is tried only when PNG encoding yields nothing.
        if (data.empty()) data = image.jpegData(1.0);
        std::optional<fnd::Error> failure;
        // If both encodings are empty, no file is written and no failure is set; the empty bytes
        // go on to the album, whose answer ends the save.
        if (!data.empty()) failure = writeAlbumFile(folder / freeAlbumNameIn(folder, name), data);
        answerAlbumWrite(generation, std::move(failure), std::move(data), std::move(block));
    });
}

void ImageManger::answerAlbumWrite(std::uint64_t generation, std::optional<fnd::Error> failure, fnd::Bytes data,
                                   SaveStateBlock block) {
    fnd::RunLoop::main().post([generation, failure = std::move(failure), data = std::move(data),
                               block = std::move(block)]() mutable {
        auto& manager = sharedManager();
        // Compared on the main loop rather than on the queue, because the counter belongs to the
        // main thread.
        if (generation != manager.generation_) return;
        if (failure) return manager.endSave(*failure, std::move(block));
        ui::ProgressHUD::showWithStatus("正在保存", false);
        manager.saveToPhotoAlbum(data, std::move(block));
    });
}

void ImageManger::endSave(const fnd::Error& error, SaveStateBlock block) {
    // Comes before the block so that a caller who starts another download from inside it is not
    // refused as busy.
    image(error);
    if (block) block(false, error);
}

void ImageManger::saveToPhotoAlbum(const fnd::Bytes& data, SaveStateBlock block) {
    // Can be read afresh because the callers have just compared their own value with it; the copy
    // guards the wait for the album's answer.
    const auto generation = generation_;
    svc::PhotoAlbum::shared().writeImageDataToSavedPhotosAlbum(
        data, fnd::Json::object(),
        [generation, block = std::move(block)](const std::string&, const std::optional<fnd::Error>& error) {
            auto& manager = sharedManager();
            if (generation != manager.generation_) return;
            manager.image(error);
            if (block) block(!error, error);
        });
}

// The error is not looked at: success and failure clear the same state, and the callers pass the
// outcome to the block themselves.
void ImageManger::image(const std::optional<fnd::Error>&) {
    _isDowning = false;
    ui::ProgressHUD::dismiss();
}

void ImageManger::video(const std::optional<fnd::Error>& error) { image(error); }
