#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ImageView;
class View;
}  // namespace ui

// The picture areas of the reply bar and the topic composer: 70-point tiles 5 apart flowing
// in rows as wide as `width` allows, then the add tile.
struct BBSPictureGridLayout {
    std::vector<gfx::Rect> tiles;
    gfx::Rect addTile;
};

BBSPictureGridLayout bbsPictureGridLayout(std::size_t count, double width);

// A thumbnail tile (the picture fitted into 500 × 500, tag `tag`) with its delete badge
// "posts_send_delete" at (50, 0), same tag; a tap on the tile or the badge calls its block.
std::shared_ptr<ui::ImageView> bbsPictureTile(const gfx::Image& picture, const gfx::Rect& frame, long tag,
                                              std::weak_ptr<const void> owner, std::function<void(long tag)> onTap,
                                              std::function<void(long tag)> onDelete);

// Puts the tiles of `pictures` (tags from 100) and the add tile into the area, replacing
// every earlier tile; answers the area's new height (add tile bottom + 5).
double bbsLayPictureArea(ui::View& area, ui::View& addTile, const std::vector<gfx::Image>& pictures, double width,
                         std::weak_ptr<const void> owner, std::function<void(long tag)> onTap,
                         std::function<void(long tag)> onDelete);

// The picture area's tiles other than the add tile, in order.
std::vector<std::shared_ptr<ui::View>> bbsPictureTiles(const ui::View& area, const ui::View& addTile);
