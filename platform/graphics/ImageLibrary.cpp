/*
 * Turns a picture name into a file in the resource folder, decodes it and remembers the result
 * under the name as it was asked for. The night and device lookups build a changed name, try it
 * through the plain imageNamed and fall back to the original name. One mutex guards the cache and
 * the screen scale; it is not recursive, so no method may call another locking method while
 * holding it. Disk searches and decoding run without the lock.
 */
#include "platform/graphics/ImageLibrary.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/text/StringFunctions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <system_error>
#include <vector>

namespace gfx {

namespace {

namespace fs = std::filesystem;

// The order here is the order of trial. Entries must be lower case, since splitExtension
// lowercases only the name before comparing.
constexpr std::array<const char*, 5> kExtensions{".png", ".jpg", ".jpeg", ".gif", ".webp"};
constexpr double kDefaultScreenScale = 2;

// Splits "name.ext" into the name and a known extension (empty when there is none).
std::pair<std::string, std::string> splitExtension(std::string_view name) {
    for (const char* ext : kExtensions) {
        const std::string_view e(ext);
        // The name must be longer than the extension, so ".png" alone stays a stem. The caller's
        // spelling is kept: "Icon.PNG" splits into "Icon" and ".PNG".
        if (name.size() > e.size() && fnd::asciiLowercased(name.substr(name.size() - e.size())) == e) {
            return {std::string(name.substr(0, name.size() - e.size())), std::string(name.substr(name.size() - e.size()))};
        }
    }
    return {std::string(name), {}};
}

bool hasScaleSuffix(std::string_view stem) {
    // Requiring more than three characters means a bare "@2x" counts as an ordinary name.
    return stem.size() > 3 && stem[stem.size() - 3] == '@' && stem.back() == 'x' &&
           std::isdigit(static_cast<unsigned char>(stem[stem.size() - 2]));
}

// Names to try in order, each with the scale its file stands for.
std::vector<std::pair<std::string, double>> candidates(std::string_view name, double screenScale) {
    const auto [stem, extension] = splitExtension(name);
    std::vector<std::pair<std::string, double>> stems;
    if (hasScaleSuffix(stem)) {
        stems.emplace_back(stem, stem[stem.size() - 2] - '0');
    } else {
        // Rounded to the nearest whole scale, then limited to 1..3: 2.6 gives 3, and 0.4 rounds to
        // 0 and becomes 1.
        const int preferred = std::clamp(static_cast<int>(std::lround(screenScale)), 1, 3);
        auto add = [&stems, &base = stem](int scale) {
            stems.emplace_back(scale == 1 ? base : base + "@" + std::to_string(scale) + "x", scale);
        };
        // For "icon" at scale 2 the stems are "icon@2x", "icon@3x", "icon".
        add(preferred);
        for (int scale = 3; scale >= 1; --scale) {
            if (scale != preferred) add(scale);
        }
    }
    std::vector<std::pair<std::string, double>> names;
    for (const auto& [s, scale] : stems) {
        if (!extension.empty()) {
            names.emplace_back(s + extension, scale);
            continue;
        }
        for (const char* ext : kExtensions) names.emplace_back(s + ext, scale);
    }
    return names;
}

std::optional<std::pair<fs::path, double>> locate(std::string_view name, double screenScale) {
    // A name with either kind of slash is refused, so it cannot name a file in another folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path root = ImageLibrary::resourceFolder();
    const std::array<fs::path, 2> folders{root / "images", root};
    for (const auto& folder : folders) {
        for (const auto& [file, scale] : candidates(name, screenScale)) {
            // With an error code the check does not throw on a file system error; such a file
            // counts as absent.
            std::error_code error;
            const fs::path path = folder / file;
            if (fs::is_regular_file(path, error)) return std::make_pair(path, scale);
        }
    }
    return std::nullopt;
}

bool isNightTheme(std::string_view theme) { return fnd::asciiLowercased(theme) == "night"; }

}  // namespace

ImageLibrary& ImageLibrary::shared() {
    static ImageLibrary library;
    return library;
}

Image ImageLibrary::imageNamed(std::string_view name) {
    double scale = 0;
    {
        // Held only for the cache lookup and the copy of the scale, so a slow read does not block
        // other callers.
        const std::lock_guard lock(mutex_);
        if (const auto it = cache_.find(name); it != cache_.end()) return it->second;
        scale = screenScale_;
    }
    const auto found = locate(name, scale);
    // Failures are not cached, so a file that appears later is found on the next call.
    if (!found) return {};
    const Image image = Image::fromFile(found->first, found->second);
    if (image.isNull()) return {};
    const std::lock_guard lock(mutex_);
    // If another thread stored this name meanwhile, emplace keeps that entry. "icon" and
    // "icon.png" get separate entries even when they lead to the same file.
    cache_.emplace(std::string(name), image);
    return image;
}

std::optional<std::string> ImageLibrary::nameOfImage(const Image& image) const {
    if (image.isNull()) return std::nullopt;
    const std::lock_guard lock(mutex_);
    // Walks the whole cache, so the cost grows with the number of cached names.
    for (const auto& [name, cached] : cache_) {
        if (cached.sharesPixelsWith(image)) return name;
    }
    return std::nullopt;
}

Image ImageLibrary::imageNamed(std::string_view name, std::string_view themeName) {
    if (isNightTheme(themeName)) {
        if (Image night = imageNamed(nightVariantName(name)); !night.isNull()) return night;
    }
    return imageNamed(name);
}

std::string ImageLibrary::nightVariantName(std::string_view name) {
    const auto [stem, extension] = splitExtension(name);
    // The suffix goes before the extension: "icon.png" becomes "icon_night.png".
    return stem + "_night" + extension;
}

std::string ImageLibrary::deviceVariantName(std::string_view name, double screenHeight) {
    const char* suffix = nullptr;
    // Heights are compared exactly: 667 turns "bg.png" into "bg_ip6.png", while 667.5 leaves the
    // name alone.
    if (screenHeight == 568) suffix = "_ip5";
    if (screenHeight == 667) suffix = "_ip6";
    if (screenHeight == 736 || screenHeight == 414) suffix = "_ip6p";
    if (!suffix) return std::string(name);
    const auto [stem, extension] = splitExtension(name);
    return stem + suffix + extension;
}

Image ImageLibrary::deviceImageNamed(std::string_view name, double screenHeight) {
    const std::string variant = deviceVariantName(name, screenHeight);
    // Equal names mean the height has no variant, which saves a second search for the same file.
    if (variant != name) {
        if (Image image = imageNamed(variant); !image.isNull()) return image;
    }
    return imageNamed(name);
}

// Looks for the file on disk without decoding it, so imageNamed can still give a null image for a
// name that exists.
bool ImageLibrary::exists(std::string_view name) { return pathForImage(name).has_value(); }

std::optional<std::filesystem::path> ImageLibrary::pathForImage(std::string_view name) const {
    const auto found = locate(name, screenScale());
    if (!found) return std::nullopt;
    return found->first;
}

void ImageLibrary::setScreenScale(double scale) {
    const std::lock_guard lock(mutex_);
    // Unusable values are ignored, and an unchanged scale keeps the cache. A real change must
    // empty it, because the cached files were chosen for the old scale.
    if (!std::isfinite(scale) || scale <= 0 || scale == screenScale_) return;
    screenScale_ = scale;
    cache_.clear();
}

double ImageLibrary::screenScale() const {
    const std::lock_guard lock(mutex_);
    return screenScale_;
}

// Pictures already handed out stay usable, since each copy shares ownership of its pixels.
void ImageLibrary::clearCache() {
    const std::lock_guard lock(mutex_);
    cache_.clear();
}

void ImageLibrary::resetForTesting() {
    const std::lock_guard lock(mutex_);
    cache_.clear();
    screenScale_ = kDefaultScreenScale;
}

std::filesystem::path ImageLibrary::resourceFolder() { return fnd::AppFolders::resources(); }

}  // namespace gfx
