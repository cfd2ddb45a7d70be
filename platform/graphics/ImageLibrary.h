#pragma once

#include "platform/graphics/Image.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace gfx {

// Named pictures from the resource folder, as the platform's bundle lookup finds them, kept in
// an in-memory cache.
//
// The resource folder is $QUORVEX_RESOURCES, else <executable folder>/../resources, else
// ./resources. Pictures are looked for in its "images/" subfolder, then in the folder itself.
//
// A name may carry an extension (".png", ".jpg", ".jpeg", ".gif", ".webp"); without one each
// of those is tried in that order. For the screen scale s, "<name>@<s>x" is tried first, then
// the other scales from the highest down ("@3x", "@2x", plain); the picture takes the scale
// of the file it came from. A name that already ends in "@2x"/"@3x" is taken as written.
class ImageLibrary {
public:
    static ImageLibrary& shared();

    // The named picture (cached), or a null image when there is none.
    Image imageNamed(std::string_view name);
    // For a theme: when `themeName` is "NIGHT" (any letter case) the picture "<name>_night"
    // when it exists, otherwise the day picture `name`. Day themes give `name`.
    Image imageNamed(std::string_view name, std::string_view themeName);
    // The device variant for a screen of `screenHeight` points: 568 -> "_ip5", 667 -> "_ip6",
    // 736 or 414 -> "_ip6p"; when that picture does not exist, or for other heights, the plain
    // picture.
    Image deviceImageNamed(std::string_view name, double screenHeight);
    static std::string deviceVariantName(std::string_view name, double screenHeight);
    static std::string nightVariantName(std::string_view name);

    // The name under which the cache holds a picture sharing `image`'s pixels (a named picture,
    // or a variant of it made by scale, orientation, rendering mode or caps); none for others.
    std::optional<std::string> nameOfImage(const Image& image) const;

    bool exists(std::string_view name);
    // The file a name resolves to.
    std::optional<std::filesystem::path> pathForImage(std::string_view name) const;

    // The screen scale used to pick "@Nx" files (default 2).
    void setScreenScale(double scale);
    double screenScale() const;

    void clearCache();
    // Drops the cache and restores the default screen scale.
    void resetForTesting();

    // The resource folder (see above).
    static std::filesystem::path resourceFolder();

private:
    ImageLibrary() = default;
    mutable std::mutex mutex_;
    std::map<std::string, Image, std::less<>> cache_;
    double screenScale_ = 2;
};

}  // namespace gfx
