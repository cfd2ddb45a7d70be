/*
 * Creates a tile's picture view, 80 points high in a 100-point tile.
 */
#include "ui/GameColumn.h"

#include "platform/ui/controls/ImageView.h"

void GameColumn::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    imageView = ui::ImageView::create({0, 0, frame.width(), frame.height() - kCaptionHeight});
}
