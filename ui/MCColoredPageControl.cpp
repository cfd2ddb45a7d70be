/*
 * Lays out, draws and hit-tests a centred row of page dots. The geometry is computed from the
 * bounds and the dot sizes at each use, so nothing is cached between drawing and touches. The page
 * setters clamp and ask for a redraw.
 */
#include "ui/MCColoredPageControl.h"

#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>

void MCColoredPageControl::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::clear());
}

void MCColoredPageControl::setCurrentPage(long page) {
    currentPage_ = std::min(std::max(page, 0L), numberOfPages_ - 1);
    setNeedsDisplay();
}

void MCColoredPageControl::setNumberOfPages(long pages) {
    numberOfPages_ = std::max(pages, 0L);
    // Clamps again after the count is stored: going from 5 pages to 3 moves page 4 to 2, and going
    // from 0 pages to 3 moves -1 to 0.
    setCurrentPage(currentPage_);
}

double MCColoredPageControl::rowWidth() const {
    const double n = static_cast<double>(numberOfPages_);
    // Three dots of 7 with gaps of 7 give 21 + 14 = 35; the max keeps an empty row at 0 instead of
    // minus one gap.
    return n * dotWidth + std::max(n - 1, 0.0) * dotSpacing;
}

gfx::Rect MCColoredPageControl::dotRect(long index) const {
    const gfx::Rect b = bounds();
    const double centerX = b.origin.x + b.size.width / 2;
    const double centerY = b.origin.y + b.size.height / 2;
    // In bounds 100 wide that row starts at 50 - 17.5 = 32.5, and dot 1 at 46.5.
    const double x = centerX - rowWidth() / 2 + static_cast<double>(index) * (dotWidth + dotSpacing);
    return {x, centerY - dotWidth / 2, dotWidth, dotWidth};
}

const gfx::Color& MCColoredPageControl::dotColor(long index) const {
    const bool current = index == currentPage_ || (showProgress && index < currentPage_);
    return current ? currentPageDotColor : otherPageDotColor;
}

void MCColoredPageControl::draw(gfx::DrawingContext& context, const gfx::Rect& /*rect*/) {
    // Save and restore keep the shadow and antialiasing settings from leaking into later drawing.
    context.save();
    context.setShouldAntialias(true);
    if (dotShadowColor) context.setShadow(dotShadowOffset, dotShadowRadius, dotShadowColor->withAlpha(dotShadowAlpha));
    for (long i = 0; i < numberOfPages_; ++i) {
        context.setFillColor(dotColor(i));
        if (dotType == 0) context.fillEllipse(dotRect(i));
        if (dotType == 1) context.fillRect(dotRect(i));
    }
    context.restore();
}

std::optional<long> MCColoredPageControl::pageAtPoint(gfx::Point point) const {
    const gfx::Rect b = bounds();
    const double pitch = dotWidth + dotSpacing;
    const double n = static_cast<double>(numberOfPages_);
    // Each dot owns a cell one pitch wide, with half a gap on either side. For the same row the
    // cells start at 50 - 21 = 29, so x = 45 gives u = 16 and page 1.
    const double u = point.x + n * pitch / 2 - (b.origin.x + b.size.width / 2);
    const double v = point.y + pitch / 2 - (b.origin.y + b.size.height / 2);
    // Rejecting a pitch of 0 or less also guards the division below; with no pages every u is
    // refused.
    if (pitch <= 0 || u < 0 || u >= n * pitch || v < 0 || v > pitch) return std::nullopt;
    return static_cast<long>(std::floor(u / pitch));
}

void MCColoredPageControl::touchesBegan(const ui::TouchSet& touches, const ui::Event& /*event*/) {
    const auto target = delegate.lock();
    if (!target || !touchEnabled || touches.empty()) return;
    const auto page = pageAtPoint(touches.front()->locationInView(this));
    if (!page) return;
    // Stored before the call, so the delegate reads the new page from the control.
    currentPage_ = *page;
    if (target->responds(ColoredPageControlDelegate::Op::PageControlPageDidChange)) {
        target->pageControlPageDidChange(*this);
    }
}
