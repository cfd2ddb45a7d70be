#pragma once

#include "platform/graphics/Image.h"

#include <memory>
#include <string>

// One entry of the popup menu. An entry with a selected picture toggles between its two
// pictures on every tap; `itemSelectState` is the state it starts in. The menu only reads it.
class PopItem {
public:
    // A one-state entry.
    static std::shared_ptr<PopItem> create(gfx::Image image, std::string title);
    // A toggling entry (a null selected picture makes it a one-state entry).
    static std::shared_ptr<PopItem> create(gfx::Image image, gfx::Image imageSelect, std::string title,
                                           bool selectState);

    bool toggles() const { return !itemSelectImage.isNull(); }

    gfx::Image itemImage;
    gfx::Image itemSelectImage;
    std::string itemTitle;
    bool itemSelectState = false;
};
