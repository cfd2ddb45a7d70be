#pragma once

#include "platform/graphics/Image.h"

#include <filesystem>
#include <memory>

namespace gfx {
class DrawingContext;
}  // namespace gfx

namespace ui {

class View;

// Draws a view tree as it looks (after a layout pass): per view, in this order, its shadow,
// background colour (rounded by the corner radius), contents picture by its gravity, its own
// draw(), its subviews (clipped when it clips to bounds), then its border. Alpha is group
// opacity; hidden views are skipped; transforms turn about the anchor point. Running
// animations are drawn at their presentation values for the clock's current time.

// Draws `view`'s tree into `context` at its current transform, the view's bounds origin at
// the context's origin (the view's own position and transform are not applied).
void renderView(View& view, gfx::DrawingContext& context);
// A picture of `view`'s bounds at `scale` pixels per point (null for an empty view).
gfx::Image renderToImage(View& view, double scale = 2);
gfx::Image renderToImage(const std::shared_ptr<View>& view, double scale = 2);
// The same written as a PNG file; false when the view is empty or the file cannot be written.
bool renderToPNG(View& view, const std::filesystem::path& path, double scale = 2);
bool renderToPNG(const std::shared_ptr<View>& view, const std::filesystem::path& path, double scale = 2);

}  // namespace ui
