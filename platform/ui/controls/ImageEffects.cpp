/*
 * Redraws a picture into a new context of the same size and scale with an effect painted on, then
 * carries over its rendering mode and resizable insets. Both public functions share redraw and
 * hand it a callback for the painting.
 */
#include "platform/ui/controls/ImageEffects.h"

#include "platform/graphics/DrawingContext.h"

namespace ui {

namespace {

constexpr double kDarkening = 0.3;
constexpr double kDisabledOpacity = 0.5;

template <typename Paint>
gfx::Image redraw(const gfx::Image& image, Paint&& paint) {
    if (image.isNull()) return image;
    const gfx::Size size = image.size();
    gfx::DrawingContext context(size, image.scale(), false);
    // Without a usable context the caller gets the picture back without the effect, just as a null
    // picture comes back untouched.
    if (!context.isValid()) return image;
    paint(context, gfx::Rect{{0, 0}, size});
    gfx::Image result = context.makeImage().withRenderingMode(image.renderingMode());
    if (image.isResizable()) result = result.resizable(image.capInsets(), image.resizingMode());
    return result;
}

}  // namespace

gfx::Image darkenedImage(const gfx::Image& image) {
    return redraw(image, [&](gfx::DrawingContext& context, const gfx::Rect& rect) {
        context.drawImage(image, rect);
        // SourceAtop keeps the alpha already in the context, so transparent parts stay
        // transparent. Black at 0.3 leaves an opaque channel at 0.7 of its value.
        context.setBlendMode(gfx::BlendMode::SourceAtop);
        context.setFillColor(gfx::Color::black().withAlpha(kDarkening));
        context.fillRect(rect);
    });
}

gfx::Image fadedImage(const gfx::Image& image) {
    return redraw(image, [&](gfx::DrawingContext& context, const gfx::Rect& rect) {
        context.drawImage(image, rect, gfx::BlendMode::Normal, kDisabledOpacity);
    });
}

}  // namespace ui
