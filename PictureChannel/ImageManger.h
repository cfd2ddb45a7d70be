#pragma once

#include "platform/graphics/Image.h"

namespace ui {
class View;
}

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

// The picture store: PNG files in the Documents folder's "imgCache" folder, one per name.
// Main thread.
class ImageManger {
public:
    static ImageManger& sharedManager();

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

    // Downloads the picture once and saves it to the user's pictures and the photo album,
    // with progress messages on `view`; the block hears whether it was saved. (So far the
    // requests are recorded.)
    using SaveStateBlock = std::function<void(bool saved)>;
    void imageDownWithURL(const std::string& url, const std::shared_ptr<ui::View>& view, SaveStateBlock block) {
        downRequests_.push_back({url, view, std::move(block)});
    }
    struct DownRequest {
        std::string url;
        std::weak_ptr<ui::View> view;
        SaveStateBlock block;
    };
    const std::vector<DownRequest>& downRequests() const { return downRequests_; }
    void resetForTesting() { downRequests_.clear(); }

private:
    ImageManger() = default;
    std::vector<DownRequest> downRequests_;
};
