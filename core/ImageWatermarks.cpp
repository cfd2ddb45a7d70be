/*
 * Draws a text or a small picture over a base picture and returns the result, or shows it in an
 * image view. Functions that only add a mark pass a drawing closure to marked (for pictures) or
 * showMarked (for views), which set up the context, draw the base first and then run the closure.
 * Marks placed by a direction number get their rectangle from rectWithRect before anything is
 * drawn. The comment band, logo and overlay functions build their own contexts, because they need
 * another size or scale.
 */
#include "core/ImageWatermarks.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/ImageView.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kBandHeight = 60;
constexpr double kLogoTextWidth = 200;

double watermarkDeviceScale() { return ui::Screen::mainScreen().scale(); }

gfx::Rect watermarkWholeRect(gfx::Size size) { return {0, 0, size.width, size.height}; }

// The receiver at device scale with whatever `mark` draws over it.
gfx::Image marked(const gfx::Image& image, const std::function<void(gfx::DrawingContext&)>& mark) {
    // A null base picture answers null and the closure is not run. Otherwise it runs before this
    // function returns, which is why callers may capture their arguments by reference.
    if (image.isNull()) return {};
    gfx::DrawingContext context(image.size(), watermarkDeviceScale());
    context.drawImage(image, watermarkWholeRect(image.size()));
    mark(context);
    return context.makeImage();
}

// The view's new picture: `picture` in its bounds, then the mark, at device scale.
void showMarked(ui::ImageView& view, const gfx::Image& picture,
                const std::function<void(gfx::DrawingContext&)>& mark) {
    // The context has the view's size and the picture is fitted to the view's bounds, so the
    // closure's coordinates are points of the view, not of the picture.
    gfx::DrawingContext context(view.frame().size, watermarkDeviceScale());
    context.drawImage(picture, view.bounds());
    mark(context);
    view.setImage(context.makeImage());
}

// A text drawn from a point: no width limit (a zero width means none).
gfx::Rect rectFrom(gfx::Point point) { return {point.x, point.y, 0, 0}; }

}  // namespace

gfx::Image imageWithStringWaterMark(const gfx::Image& image, const std::string& text, gfx::Point /*point*/,
                                    const gfx::Color& color, const gfx::Font& /*font*/) {
    if (image.isNull()) return {};
    const gfx::Size size = image.size();
    const gfx::Rect band{0, 0, size.width, kBandHeight};
    // The canvas grows by the band: a 320 by 200 picture gives 320 by 260, with the band at 0 to
    // 60 and the picture from 60 down, so no part of the picture is covered.
    gfx::DrawingContext context({size.width, size.height + kBandHeight}, watermarkDeviceScale());
    context.drawImage(image, gfx::Rect{0, kBandHeight, size.width, size.height});
    context.setFillColor(gfx::Color::white());
    context.fillRect(band);
    context.setStrokeColor(gfx::Color::gray());
    // Stroked after the fill, so that the white does not paint over the gray outline.
    context.strokeRect(band);
    const std::string comment = fnd::stringWithFormat("Quorvex评论:\n%@", text);
    // The saved state is restored after the text, which keeps the clip from reaching any later
    // drawing.
    context.save();
    context.clipToRect(band);  // a longer text is cut at the bottom of the band
    context.drawText(comment, gfx::Font::boldSystemFont(15), color, band, gfx::TextAlignment::Left,
                     gfx::LineBreakMode::CharWrap);
    context.restore();
    return context.makeImage();
}

gfx::Image imageWithStringWaterMark(const gfx::Image& image, const std::string& text, const gfx::Rect& rect,
                                    const gfx::Color& color, const gfx::Font& font) {
    return marked(image, [&](gfx::DrawingContext& context) { context.drawText(text, font, color, rect); });
}

gfx::Image imageWithWaterMask(const gfx::Image& image, const gfx::Image& mark, const gfx::Rect& rect) {
    return marked(image, [&](gfx::DrawingContext& context) { context.drawImage(mark, rect); });
}

gfx::Image imageWithLogoText(const gfx::Image& picture, const std::string& text) {
    if (picture.isNull()) return {};
    // The width is fixed whatever the picture's: one 300 points wide loses its right 100, and a
    // narrower one leaves the rest transparent.
    gfx::DrawingContext context({kLogoTextWidth, picture.size().height}, 1);
    context.drawImage(picture, gfx::Point{0, 0});
    context.drawText(text, gfx::Font::boldSystemFont(16), gfx::Color::red(), gfx::Rect{0, 0, kLogoTextWidth, 80});
    return context.makeImage();
}

gfx::Image imageWithLogoImage(const gfx::Image& picture, const gfx::Image& logo) {
    if (picture.isNull()) return {};
    // Whole sizes at scale 1 give whole pixels: 100.6 by 50.2 becomes 100 by 50, and a logo of 20
    // by 10 then lands at (80, 40). A logo larger than the picture gets a negative origin and
    // loses its top or left part.
    const double w = std::trunc(picture.size().width);
    const double h = std::trunc(picture.size().height);
    gfx::DrawingContext context({w, h}, 1);
    context.drawImage(picture, gfx::Rect{0, 0, w, h});
    const gfx::Size logoSize = logo.size();
    context.drawImage(logo, gfx::Rect{w - logoSize.width, h - logoSize.height, logoSize.width, logoSize.height});
    return context.makeImage();
}

gfx::Image imageWithTransImage(const gfx::Image& picture, const gfx::Image& overlay) {
    if (picture.isNull()) return {};
    const gfx::Size size = picture.size();
    gfx::DrawingContext context(size, 1);
    context.drawImage(picture, gfx::Point{0, 0});
    // Drawn second, since the overlay mode blends with the picture beneath. It keeps its own size
    // at the left edge: 50 points high on a picture of 200, it starts at 150.
    context.drawImage(overlay, gfx::Point{0, size.height - overlay.size().height}, gfx::BlendMode::Overlay, 0.4);
    return context.makeImage();
}

gfx::Image waterWithText(const gfx::Image& image, const std::string& text, int direction,
                         const gfx::Color& fontColor, double fontPoint, gfx::Point marginXY) {
    // The same font measures and draws the text; with different ones the rectangle would not match
    // the glyphs.
    const gfx::Font font = gfx::Font::systemFont(fontPoint);
    const gfx::Rect rect = calWidth(text, font, direction, watermarkWholeRect(image.size()), marginXY);
    return marked(image, [&](gfx::DrawingContext& context) { context.drawText(text, font, fontColor, rect); });
}

gfx::Image waterWithWaterImage(const gfx::Image& image, const gfx::Image& mark, int direction, gfx::Size waterSize,
                               gfx::Point marginXY) {
    // Only (0, 0) selects the mark's own size; a size with a single zero is used as given.
    const gfx::Size size = waterSize == gfx::Size{0, 0} ? mark.size() : waterSize;
    const gfx::Rect rect = rectWithRect(watermarkWholeRect(image.size()), size, direction, marginXY);
    return marked(image, [&](gfx::DrawingContext& context) { context.drawImage(mark, rect); });
}

gfx::Rect calWidth(const std::string& text, const gfx::Font& attr, int direction, const gfx::Rect& rect,
                   gfx::Point marginXY) {
    // The measured size becomes the rectangle's size, so right, bottom and centre placement line
    // up with the text's own extent.
    const gfx::Size size = gfx::TextMeasurer::current()->measure(text, attr).size;
    return rectWithRect(rect, size, direction, marginXY);
}

gfx::Rect rectWithRect(const gfx::Rect& rect, gfx::Size size, int direction, gfx::Point marginXY) {
    // The room left around the mark decides its place: 50 by 20 in 300 by 200 leaves 250 and 180,
    // so direction 4 puts it at (125, 90). A mark larger than the rectangle makes these negative
    // and sticks out.
    const double freeX = rect.width() - size.width;
    const double freeY = rect.height() - size.height;
    gfx::Point place{0, 0};
    switch (direction) {
    case 1: place = {freeX, 0}; break;
    case 2: place = {0, freeY}; break;
    case 3: place = {freeX, freeY}; break;
    case 4: place = {freeX / 2, freeY / 2}; break;
    default: break;
    }
    // The margin is added with its sign, so moving a bottom-right mark inwards takes negative
    // values: in the same example (-10, -10) gives (240, 170).
    return {place.x + marginXY.x, place.y + marginXY.y, size.width, size.height};
}

void setImage(ui::ImageView& view, const gfx::Image& picture, const gfx::Image& mark, const gfx::Rect& rect) {
    showMarked(view, picture, [&](gfx::DrawingContext& context) { context.drawImage(mark, rect); });
}

void setImage(ui::ImageView& view, const gfx::Image& picture, const std::string& text, const gfx::Rect& rect,
              const gfx::Color& color, const gfx::Font& font) {
    showMarked(view, picture, [&](gfx::DrawingContext& context) { context.drawText(text, font, color, rect); });
}

// Differs from the overload above in taking only a starting point; rectFrom turns it into a
// rectangle of zero width, so the text has no width limit.
void setImage(ui::ImageView& view, const gfx::Image& picture, const std::string& text, gfx::Point point,
              const gfx::Color& color, const gfx::Font& font) {
    showMarked(view, picture,
               [&](gfx::DrawingContext& context) { context.drawText(text, font, color, rectFrom(point)); });
}
