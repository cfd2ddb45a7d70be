#pragma once

#include "platform/graphics/Image.h"

#include <memory>
#include <string>

// One picture: the picture itself, its title, its file name (".gif" marks an animated one),
// where its file is and its path.
class ImageItem {
public:
    static std::shared_ptr<ImageItem> create(gfx::Image image, std::string title, std::string name, std::string url,
                                             std::string path) {
        auto item = std::make_shared<ImageItem>();
        item->itemImg = std::move(image);
        item->itemImgTitle = std::move(title);
        item->itemImageName = std::move(name);
        item->itemImageURL = std::move(url);
        item->itemPath = std::move(path);
        return item;
    }

    gfx::Image itemImg;
    std::string itemImgTitle;
    std::string itemImageName;
    std::string itemImageURL;
    std::string itemPath;
};
