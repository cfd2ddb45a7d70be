/*
 * Draws a movie's current picture inside the view and keeps the controls laid over it. Each draw
 * works out where the picture belongs, tells the player how many device pixels that is, and copies
 * the picture unscaled once one of exactly that size arrives; until then it is scaled. The player
 * is held weakly, so drawing, controls and state text each have an answer for when it is gone.
 */
#include "platform/services/MovieView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieControlsView.h"
#include "platform/ui/controls/ContentModeLayout.h"

namespace svc {

namespace {

ui::ContentMode contentModeFor(MovieScalingMode mode) {
    switch (mode) {
        case MovieScalingMode::None: return ui::ContentMode::Center;
        case MovieScalingMode::AspectFit: return ui::ContentMode::ScaleAspectFit;
        case MovieScalingMode::AspectFill: return ui::ContentMode::ScaleAspectFill;
        case MovieScalingMode::Fill: return ui::ContentMode::ScaleToFill;
    }
    // Reached only by a value outside the enumeration.
    return ui::ContentMode::ScaleAspectFit;
}

// "mm:ss.d".
std::string preciseClockText(double seconds) {
    // Negative times and NaN both fail the comparison and show as zero.
    const double shown = seconds > 0 ? seconds : 0;
    // Rounding to tenths before splitting lets the carry reach the minutes: 59.96 becomes 600
    // tenths, "01:00.0" and not "00:60.0". Minutes run past 59, so an hour reads "60:00.0".
    const long tenths = static_cast<long>(shown * 10 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

// Shared edges count as covered.
bool covers(const gfx::Rect& outer, const gfx::Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

struct DevicePixels {
    gfx::Rect rect;  // in the context's user space, on whole device pixels
    int width = 0;
    int height = 0;
};

// `rect` moved out to whole pixels of the context's bitmap, when the context only moves and
// scales (a turned or mirrored drawing has none).
std::optional<DevicePixels> devicePixelsOf(const gfx::DrawingContext& context, const gfx::Rect& rect) {
    const gfx::AffineTransform t = context.transform();
    const double scale = context.scale();
    // Written as !(x > 0) so that NaN is refused along with zero and negative scales.
    if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0) || !(scale > 0)) return std::nullopt;
    // Each edge is rounded to the nearest device pixel, not the width, so the size follows from
    // the edges. At scale 2 with no other transform, an edge at 10.3 is pixel 20.6, rounds to 21
    // and maps back to 10.5.
    const double left = std::round((t.a * rect.minX() + t.tx) * scale);
    const double right = std::round((t.a * rect.maxX() + t.tx) * scale);
    const double top = std::round((t.d * rect.minY() + t.ty) * scale);
    const double bottom = std::round((t.d * rect.maxY() + t.ty) * scale);
    // At least one pixel each way; the area limit also keeps both sides within an int.
    if (!(right - left >= 1 && bottom - top >= 1) || (right - left) * (bottom - top) > 1e8) return std::nullopt;
    DevicePixels pixels;
    // The inverse of the mapping above, so that drawing this rectangle lands on the rounded edges.
    pixels.rect = gfx::Rect((left / scale - t.tx) / t.a, (top / scale - t.ty) / t.d, (right - left) / scale / t.a,
                            (bottom - top) / scale / t.d);
    pixels.width = static_cast<int>(right - left);
    pixels.height = static_cast<int>(bottom - top);
    return pixels;
}

}  // namespace

void MovieView::setPlayer(std::weak_ptr<MoviePlayerController> player) { player_ = std::move(player); }

void MovieView::setPicture(gfx::Image picture) {
    picture_ = std::move(picture);
    setNeedsDisplay();
}

void MovieView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    if (picture_.isNull()) {
        context.setFillColor(gfx::Color::black());
        context.fillRect(rect);
        return;
    }
    const auto player = player_.lock();
    const MovieScalingMode mode = player ? player->scalingMode() : MovieScalingMode::AspectFit;
    // The movie's own size comes first, because the pictures are resized to fit the layout and
    // their size need not be the movie's.
    const gfx::Size natural = player && player->naturalSize().width > 0 ? player->naturalSize() : picture_.size();
    gfx::Rect placed = ui::rectForContentMode(contentModeFor(mode), natural, bounds());
    // The player converts pictures to the pixels they cover here; one of that size is drawn on
    // whole pixels, which copies it without scaling or blending (the player's pictures are opaque).
    bool copied = false;
    if (const auto pixels = devicePixelsOf(context, placed)) {
        // Asked for on each draw, so a resized view gets fitting pictures later. A 640x360 movie
        // fitted in a 320x240 view at scale 2 covers 320x180 points, so 640x360 pixels.
        if (player) player->setPictureSizeInPixels(pixels->width, pixels->height);
        if (picture_.pixelWidth() == pixels->width && picture_.pixelHeight() == pixels->height) {
            placed = pixels->rect;
            copied = true;
        }
    }
    // A scaled picture may end between pixels and blend with what lies beneath, so black goes
    // under all of it; a copied one needs only the bars.
    if (!covers(placed, bounds())) fillAround(context, rect, copied ? placed : gfx::Rect());
    context.save();
    // Aspect fill and centring can place the picture beyond the view's edges.
    context.clipToRect(bounds());
    context.drawImage(picture_, placed, copied ? gfx::BlendMode::Copy : gfx::BlendMode::Normal);
    context.restore();
}

void MovieView::fillAround(gfx::DrawingContext& context, const gfx::Rect& rect, const gfx::Rect& picture) const {
    context.setFillColor(gfx::Color::black());
    if (picture.isEmpty()) {
        context.fillRect(rect);
        return;
    }
    // The bars beside a picture on whole pixels: the picture covers the rest.
    const gfx::Rect area = rect.intersection(bounds());
    // Clamping each far edge against the near one keeps the bars from getting negative sizes, even
    // when the picture lies wholly outside the area.
    const double top = std::clamp(picture.minY(), area.minY(), area.maxY());
    const double bottom = std::clamp(picture.maxY(), top, area.maxY());
    const double left = std::clamp(picture.minX(), area.minX(), area.maxX());
    const double right = std::clamp(picture.maxX(), left, area.maxX());
    // The top and bottom bars take the full width and the side bars only the height between them,
    // so none overlap. In a 320x240 area with the picture from y 30 to 210, the first two are 30
    // high and the side bars are empty.
    const gfx::Rect bars[] = {{area.minX(), area.minY(), area.width(), top - area.minY()},
                              {area.minX(), bottom, area.width(), area.maxY() - bottom},
                              {area.minX(), top, left - area.minX(), bottom - top},
                              {right, top, area.maxX() - right, bottom - top}};
    for (const gfx::Rect& bar : bars) {
        if (!bar.isEmpty()) context.fillRect(bar);
    }
}

void MovieView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (controls_) controls_->setFrame(bounds());
}

void MovieView::refreshControls() {
    const auto player = player_.lock();
    const bool wanted = player && player->controlStyle() != MovieControlStyle::None;
    if (!wanted) {
        // Hidden, not removed: the same controls return when the style asks for them again.
        if (controls_) controls_->setHidden(true);
        return;
    }
    if (!controls_) {
        // Made at the first refresh that wants them, so a player without controls never builds
        // any.
        controls_ = ui::View::make<MovieControlsView>(bounds());
        controls_->setPlayer(player_);
        addSubview(controls_);
        setNeedsLayout();
    }
    controls_->setHidden(false);
    // The locked pointer keeps the player alive through the update.
    controls_->update(*player);
}

std::string MovieView::stateText() const {
    const auto player = player_.lock();
    if (!player) return "none";
    std::string state = player->stateName();
    return state + " " + preciseClockText(player->currentPlaybackTime()) + " / " + preciseClockText(player->duration());
}

}  // namespace svc
