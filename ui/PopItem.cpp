/*
 * Builds menu entries; the longer factory starts from a one-state entry and adds the second
 * picture and the starting state.
 */
#include "ui/PopItem.h"

// Leaves the selected picture default-constructed and the state false.
std::shared_ptr<PopItem> PopItem::create(gfx::Image image, std::string title) {
    auto item = std::make_shared<PopItem>();
    item->itemImage = std::move(image);
    item->itemTitle = std::move(title);
    return item;
}

std::shared_ptr<PopItem> PopItem::create(gfx::Image image, gfx::Image imageSelect, std::string title,
                                         bool selectState) {
    auto item = create(std::move(image), std::move(title));
    item->itemSelectImage = std::move(imageSelect);
    item->itemSelectState = selectState;
    return item;
}
