/*
 * Draws one string clipped to the layer's bounds and measures the size it needs. Accepted setter
 * values are stored and mark the layer for display. Measuring and drawing both use drawingFont(),
 * so the preferred size fits the font drawn.
 */
#include "platform/ui/core/TextLayer.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"

#include <cmath>

namespace ui {

namespace {

// Compares the text of the mode; an unknown mode falls back to Natural instead of failing.
gfx::TextAlignment textAlignment(const std::string& mode) {
    if (mode == kAlignmentCenter) return gfx::TextAlignment::Center;
    if (mode == kAlignmentRight) return gfx::TextAlignment::Right;
    if (mode == kAlignmentJustified) return gfx::TextAlignment::Justified;
    if (mode == kAlignmentLeft) return gfx::TextAlignment::Left;
    return gfx::TextAlignment::Natural;
}

}  // namespace

std::shared_ptr<TextLayer> TextLayer::create() { return std::shared_ptr<TextLayer>(new TextLayer()); }

void TextLayer::setString(std::string text) {
    string_ = std::move(text);
    setNeedsDisplay();
}

void TextLayer::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextLayer::setFontSize(double size) {
    // The negated comparison rejects NaN as well as zero and negative sizes; the old size then
    // stays.
    if (!(size > 0)) return;
    fontSize_ = size;
    setNeedsDisplay();
}

void TextLayer::setAlignmentMode(std::string mode) {
    alignmentMode_ = std::move(mode);
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(const gfx::Color& color) {
    foregroundColor_ = color;
    setNeedsDisplay();
}

gfx::Size TextLayer::preferredFrameSize() const {
    const auto measured = gfx::TextMeasurer::current()->measure(string_, drawingFont());
    // Rounding up keeps the last fraction of a point inside the clip: 40.2 x 17.5 becomes 41 x 18.
    return {std::ceil(measured.size.width), std::ceil(measured.size.height)};
}

void TextLayer::drawInContext(gfx::DrawingContext& context, const gfx::Rect& bounds) const {
    if (string_.empty()) return;
    // Saving first lets restore() drop the clip, which would otherwise cut later drawing.
    context.save();
    context.clipToRect(bounds);
    context.drawText(string_, drawingFont(), foregroundColor_, bounds, textAlignment(alignmentMode_),
                     gfx::LineBreakMode::Clip);
    context.restore();
}

}  // namespace ui
