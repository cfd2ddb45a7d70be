/*
 * Works purely from the sizes and the rectangle it is given and keeps no state, so the result may
 * reach outside the bounds when the content is larger than they are.
 */
#include "platform/ui/controls/ContentModeLayout.h"

#include <algorithm>

namespace ui {

gfx::Rect rectForContentMode(ContentMode mode, gfx::Size size, const gfx::Rect& bounds) {
    const double w = size.width;
    const double h = size.height;
    const double left = bounds.minX();
    const double top = bounds.minY();
    // Goes past the opposite edge when the content is too wide: 150 in bounds from 0 to 100 gives
    // -50, which keeps the right edges aligned.
    const double right = bounds.maxX() - w;
    const double bottom = bounds.maxY() - h;
    const double midX = bounds.minX() + (bounds.width() - w) / 2;
    const double midY = bounds.minY() + (bounds.height() - h) / 2;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return bounds;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // Guards the divisions below; content without an area becomes an empty rectangle at
            // the centre.
            if (w <= 0 || h <= 0) return {bounds.center(), {0, 0}};
            const double sx = bounds.width() / w;
            const double sy = bounds.height() / h;
            // For 200 x 100 content in 100 x 100 bounds, sx is 0.5 and sy is 1: fit gives 100 x 50
            // at y 25, fill gives 200 x 100 at x -50.
            const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const gfx::Size scaled{w * s, h * s};
            return {bounds.minX() + (bounds.width() - scaled.width) / 2,
                    bounds.minY() + (bounds.height() - scaled.height) / 2, scaled.width, scaled.height};
        }
        case ContentMode::Center: return {midX, midY, w, h};
        case ContentMode::Top: return {midX, top, w, h};
        case ContentMode::Bottom: return {midX, bottom, w, h};
        case ContentMode::Left: return {left, midY, w, h};
        case ContentMode::Right: return {right, midY, w, h};
        case ContentMode::TopLeft: return {left, top, w, h};
        case ContentMode::TopRight: return {right, top, w, h};
        case ContentMode::BottomLeft: return {left, bottom, w, h};
        case ContentMode::BottomRight: return {right, bottom, w, h};
    }
    return bounds;
}

}  // namespace ui
