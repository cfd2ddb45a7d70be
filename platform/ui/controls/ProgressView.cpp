/*
 * Holds a progress fraction with two optional colours and paints them as two stacked rectangles.
 * The setters store a value and request a redraw, and draw() reads the stored state each time.
 * Nothing is animated, so a new fraction shows at the next draw.
 */
#include "platform/ui/controls/ProgressView.h"

#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>

namespace ui {

std::shared_ptr<ProgressView> ProgressView::create(ProgressViewStyle style) {
    auto view = make<ProgressView>({0, 0, 0, kHeight});
    view->style_ = style;
    return view;
}

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(double progress) {
    // std::clamp would pass NaN through and it would become the fill's width in draw(), so the old
    // progress stays.
    if (std::isnan(progress)) return;
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgress(double progress, bool /*animated*/) { setProgress(progress); }

void ProgressView::setProgressTintColor(std::optional<gfx::Color> color) {
    progressTint_ = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(std::optional<gfx::Color> color) {
    trackTint_ = color;
    setNeedsDisplay();
}

void ProgressView::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const gfx::Color track = trackTint_.value_or(style_ == ProgressViewStyle::Bar ? gfx::Color::clear()
                                                                                   : gfx::Color::fromHex(0xB8B8B8));
    context.setFillColor(track);
    context.fillRect(b);
    context.setFillColor(progressTint_.value_or(tintColor()));
    // Painted over the track: progress 0.25 in a view 200 points wide fills the left 50.
    context.fillRect({b.minX(), b.minY(), b.width() * progress_, b.height()});
}

}  // namespace ui
