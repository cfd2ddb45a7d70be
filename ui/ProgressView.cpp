/*
 * Draws progress as a pie or a ring, clockwise from the top. setProgress stores the value and
 * requests a redraw, and draw turns it into an angle.
 */
#include "ui/ProgressView.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/core/Layer.h"

#include <algorithm>
#include <numbers>

void ProgressView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::rgba(0, 0, 0, 0.7));
    layer()->setCornerRadius(5);
    setClipsToBounds(true);
    waitingMode = 1;
}

void ProgressView::setProgress(double progress) {
    progress_ = progress;
    setNeedsDisplay();
    // Lower values do not show the view again; the caller has to unhide it.
    if (progress >= 1) setHidden(true);
}

void ProgressView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    constexpr double pi = std::numbers::pi;
    const double w = rect.size.width;
    const double h = rect.size.height;
    const gfx::Point centre{w / 2, h / 2};
    // Progress 0 gives -pi/2, the top; 0.25 gives 0, the right-hand side.
    const double end = 2 * pi * progress_ - pi / 2;
    if (waitingMode == 1) {
        const double r = std::min(w / 2, h / 2) - 10;
        const double disc = 2 * r + 10;
        context.setFillColor(gfx::Color::rgba(1, 1, 1));
        context.fillEllipse({centre.x - disc / 2, centre.y - disc / 2, disc, disc});
        // The part still to do, dark, from the top round to the progress angle.
        context.setFillColor(gfx::Color::rgba(0, 0, 0, 0.7));
        context.beginPath();
        context.moveTo(centre);
        context.addLineTo({w / 2, 0});
        // The extra 0.001 keeps start and end apart at progress 0, so the dark sector sweeps
        // nearly the full circle instead of nothing.
        context.addArc(centre, r, -pi / 2, end + 0.001, true);
        context.closePath();
        context.fillCurrentPath();
    } else {
        context.setStrokeColor(gfx::Color::rgba(1, 1, 1));
        context.setLineWidth(15);
        context.setLineCap(gfx::LineCap::Round);
        context.beginPath();
        context.addArc(centre, std::min(w, h) / 2 - 10, -pi / 2, end + 0.05, false);
        context.strokeCurrentPath();
    }
}
