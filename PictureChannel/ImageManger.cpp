#include "PictureChannel/ImageManger.h"

#include "core/TextDigests.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"

#include <system_error>

namespace {

constexpr const char* kPictureStoreFolder = "imgCache";

bool isPlainPictureFileName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

ImageManger& ImageManger::sharedManager() {
    static ImageManger manager;
    return manager;
}

std::filesystem::path ImageManger::pathForImageName(std::string_view name) {
    const auto folder = fnd::AppFolders::documents() / kPictureStoreFolder;
    return folder / (isPlainPictureFileName(name) ? std::string(name) : md5(name));
}

bool ImageManger::imageExitAtPathWithImageName(std::string_view name) const {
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
    if (!fnd::FileSystem::createDirectory(path.parent_path())) return false;
    return fnd::AtomicFile::write(path, image.pngData());
}
