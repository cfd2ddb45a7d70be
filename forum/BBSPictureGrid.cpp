/*
 * Computes where picture tiles go, builds them and refills an area with them. The layout is pure
 * arithmetic on a count and a width, and the area function applies it: it clears the earlier
 * tiles, adds one per picture and moves the add tile behind the last. Tile and badge share a tag
 * that runs from 100 in picture order, so a block finds its picture by subtracting 100.
 */
#include "forum/BBSPictureGrid.h"

#include "core/ImageExtensions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

namespace {

constexpr double kGridTile = 70;
// Tile plus gap, 70 + 5; a change of the tile size has to be carried over here.
constexpr double kGridStep = 75;
constexpr double kGridMargin = 5;
constexpr long kGridFirstTag = 100;

void onTapOf(ui::View& view, std::weak_ptr<const void> owner, std::function<void(long)> block, long tag) {
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(
        ui::TapGestureRecognizer::create(std::move(owner), [block = std::move(block), tag](ui::GestureRecognizer&) {
            // An empty block makes the tap do nothing.
            if (block) block(tag);
        }));
}

}  // namespace

// At width 320 a tile may start at 250 at most. Columns start at 5, 80, 155 and 230, and the next
// would be 305, so four fit and the fifth tile goes to (5, 80).
BBSPictureGridLayout bbsPictureGridLayout(std::size_t count, double width) {
    BBSPictureGridLayout layout;
    double column = 0;
    double row = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (kGridMargin + kGridStep * column > width - kGridTile) {
            ++row;
            column = 0;
        }
        layout.tiles.push_back({kGridMargin + kGridStep * column, kGridMargin + kGridStep * row, kGridTile, kGridTile});
        ++column;
    }
    // The loop wraps just before placing a tile, so a full last row is still open here and the add
    // tile needs its own check. With four pictures at width 320, x is 305 and it moves to (5, 80).
    const double x = kGridMargin + kGridStep * column;
    layout.addTile = x <= width - kGridTile ? gfx::Rect{x, kGridMargin + kGridStep * row, kGridTile, kGridTile}
                                            : gfx::Rect{kGridMargin, kGridMargin + kGridStep * (row + 1), kGridTile, kGridTile};
    return layout;
}

std::shared_ptr<ui::ImageView> bbsPictureTile(const gfx::Image& picture, const gfx::Rect& frame, long tag,
                                              std::weak_ptr<const void> owner, std::function<void(long tag)> onTap,
                                              std::function<void(long tag)> onDelete) {
    auto tile = ui::ImageView::create(frame);
    tile->setImage(imageRegularOrIrregularScaleAspectFitToSize(picture, {500, 500}));
    tile->setTag(tag);
    onTapOf(*tile, owner, std::move(onTap), tag);
    // 50 + 20 meets the tile's width of 70, which puts the badge in the top right corner.
    auto badge = ui::ImageView::create(gfx::Rect{50, 0, 20, 20});
    badge->setImage(gfx::ImageLibrary::shared().imageNamed("posts_send_delete"));
    badge->setTag(tag);
    badge->setClipsToBounds(true);
    // The owner is moved only at its last use; the tile's recognizer above needed its own copy.
    onTapOf(*badge, std::move(owner), std::move(onDelete), tag);
    tile->addSubview(badge);
    return tile;
}

double bbsLayPictureArea(ui::View& area, ui::View& addTile, const std::vector<gfx::Image>& pictures, double width,
                         std::weak_ptr<const void> owner, std::function<void(long tag)> onTap,
                         std::function<void(long tag)> onDelete) {
    const auto earlier = area.subviews();  // a copy: removing changes the list
    for (const auto& subview : earlier)
        if (subview.get() != &addTile) subview->removeFromSuperview();
    const auto layout = bbsPictureGridLayout(pictures.size(), width);
    for (std::size_t index = 0; index < pictures.size(); ++index)
        area.addSubview(bbsPictureTile(pictures[index], layout.tiles[index], kGridFirstTag + static_cast<long>(index),
                                       owner, onTap, onDelete));
    addTile.setFrame(layout.addTile);
    // Four pictures at width 320 put the add tile at y 80, which gives 80 + 70 + 5 = 155.
    return layout.addTile.origin.y + kGridTile + kGridMargin;
}

std::vector<std::shared_ptr<ui::View>> bbsPictureTiles(const ui::View& area, const ui::View& addTile) {
    std::vector<std::shared_ptr<ui::View>> tiles;
    for (const auto& subview : area.subviews())
        if (subview.get() != &addTile && std::dynamic_pointer_cast<ui::ImageView>(subview)) tiles.push_back(subview);
    return tiles;
}
