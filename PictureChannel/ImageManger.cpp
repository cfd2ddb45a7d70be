/*
 * Turns picture names into files in two folders under Documents and reads, writes, lists and
 * deletes those files. One function per folder maps a name to its path, and that folder's lookup,
 * read and save methods go through it, so they agree on the location. Reads look for a regular
 * file first and give a null image without one, while saves make the folder and then write
 * atomically. No index is kept in memory; the disk is asked on each call.
 */
#include "PictureChannel/ImageManger.h"

#include "core/TextDigests.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/FilePathUrl.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"

#include <system_error>

namespace {

constexpr const char* kPictureStoreFolder = "imgCache";
constexpr const char* kAlbumFolder = "imgAlbum";

// A leading dot rules out "." and ".." along with hidden names, and both slash styles count as
// separators. "team.png" passes; "a/b.png" and ".x" do not.
bool isPlainPictureFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path albumFolder() { return fnd::AppFolders::documents() / kAlbumFolder; }

}  // namespace

ImageManger::ImageManger() { makeFolders(); }

ImageManger& ImageManger::sharedManager() {
    static ImageManger manager;
    return manager;
}

void ImageManger::makeFolders() const {
    fnd::FileSystem::createDirectory(fnd::AppFolders::documents() / kPictureStoreFolder);
    fnd::FileSystem::createDirectory(albumFolder());
}

// Raising the counter cuts off saves still under way: one begun at 0 finds 1 when its answer
// arrives and returns without touching the flag, the HUD or its block.
void ImageManger::resetForTesting() {
    _isDowning = false;
    ++generation_;
}

std::filesystem::path ImageManger::pathForImageName(std::string_view name) {
    const auto folder = fnd::AppFolders::documents() / kPictureStoreFolder;
    // The digest covers the whole name, so "a/b.png" and "c/b.png" get separate files.
    return folder / (isPlainPictureFileName(name) ? std::string(name) : md5(name));
}

bool ImageManger::imageExitAtPathWithImageName(std::string_view name) const {
    // With an error code passed in, a failed lookup reads as "not stored" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(pathForImageName(name), error);
}

gfx::Image ImageManger::imageReadFromPathWithImageName(std::string_view name) const {
    if (!imageExitAtPathWithImageName(name)) return {};
    return gfx::Image::fromFile(pathForImageName(name), 1);
}

bool ImageManger::imageSaveToPathWithImageName(std::string_view name, const gfx::Image& image) const {
    if (!image) return false;
    const auto path = pathForImageName(name);
    // Made again here because the folder may have been removed since the constructor ran.
    if (!fnd::FileSystem::createDirectory(path.parent_path())) return false;
    return fnd::AtomicFile::write(path, image.pngData());
}

std::filesystem::path ImageManger::imageAblumPathWithImageName(std::string_view name) const {
    return albumFolder() / std::string(name);
}

bool ImageManger::imageAblumExitAtPathWithImageName(std::string_view name) const {
    if (name.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(imageAblumPathWithImageName(name), error);
}

bool ImageManger::imageAblumSaveToPathWithImageName(std::string_view name, const fnd::Bytes& data) const {
    // An empty name would aim the write at the folder itself.
    if (data.empty() || name.empty()) return false;
    if (!fnd::FileSystem::createDirectory(albumFolder())) return false;
    return fnd::AtomicFile::write(imageAblumPathWithImageName(name), data);
}

gfx::Image ImageManger::imageAblumReadFromPathWithImageName(std::string_view name) const {
    if (!imageAblumExitAtPathWithImageName(name)) return {};
    return gfx::Image::fromFile(imageAblumPathWithImageName(name), 1);
}

std::string ImageManger::imageAblumURLWithImageName(std::string_view name) const {
    return fnd::filePathUrl(imageAblumPathWithImageName(name));
}

std::optional<std::filesystem::path> ImageManger::imageAblumPathForURL(std::string_view url) const {
    constexpr std::string_view kScheme = "file://";
    if (!fnd::hasPrefix(url, kScheme)) return std::nullopt;
    const auto path = fnd::percentDecode(url.substr(kScheme.size()));
    if (!path || path->empty()) return std::nullopt;
    std::error_code error;
    // Resolves links in the part of the path that exists and normalises the rest, so the file
    // itself need not exist. The folder gets the same treatment below, or a linked Documents
    // folder would never match.
    const auto file = std::filesystem::weakly_canonical(*path, error);
    if (error) return std::nullopt;
    const auto folder = std::filesystem::weakly_canonical(albumFolder(), error);
    if (error) return std::nullopt;
    const auto inside = file.lexically_relative(folder);
    // With the folder "/d/imgAlbum", "/d/imgAlbum/a.png" gives "a.png" and is accepted, "/d/x.png"
    // gives "../x.png" and is refused, and the folder itself gives "." and is refused.
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".") return std::nullopt;
    return file;
}

std::vector<std::string> ImageManger::imageAblumALlImageNames() const {
    std::vector<std::string> names;
    for (const auto& relative : fnd::FileSystem::listRecursive(albumFolder())) {
        const std::string name = relative.generic_string();
        if (!name.empty() && name.front() != '.') names.push_back(name);
    }
    return names;
}

void ImageManger::imageDeleteAtPath(const std::filesystem::path& path) const {
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) std::filesystem::remove(path, ignored);
}
