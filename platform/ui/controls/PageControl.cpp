/*
 * Keeps a page index, draws a dot per page and moves the index by one when a touch ends inside the
 * control. current_ is the actual page and displayed_ the one the dots show. They part when a
 * touch changes the page while the display is deferred, and updateCurrentPageDisplay or
 * setCurrentPage brings them together again. Both stay between 0 and the last page, or at 0
 * without pages.
 */
#include "platform/ui/controls/PageControl.h"

#include "platform/graphics/DrawingContext.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(long pages) {
    pages_ = std::max(0L, pages);
    // Going from 5 pages to 3 while on index 4 moves to index 2, without sending ValueChanged. The
    // inner max keeps the upper bound from becoming -1 when there are no pages, since clamp needs
    // ordered bounds.
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    displayed_ = std::clamp(displayed_, 0L, std::max(0L, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    displayed_ = current_;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    setNeedsDisplay();
}

void PageControl::updateCurrentPageDisplay() {
    displayed_ = current_;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(std::optional<gfx::Color> color) {
    dotTint_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(std::optional<gfx::Color> color) {
    currentDotTint_ = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(long pages) const {
    if (pages <= 0) return {0, kHeight};
    // Gaps lie only between dots: 3 pages are 3 * 7 + 2 * 9 = 39 wide.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, kHeight};
}

void PageControl::endTrackingWithTouch(Touch* touch, const Event* event) {
    if (!touch || pages_ <= 0) return;
    const gfx::Point p = touch->locationInView(this);
    if (!isInsideForTracking(p)) return;
    // A touch exactly on the middle goes forward. At the first or last page the clamp returns the
    // same index, and no event is sent.
    const long next = std::clamp(current_ + (p.x < bounds().midX() ? -1 : 1), 0L, pages_ - 1);
    if (next == current_) return;
    current_ = next;
    if (!defers_) displayed_ = current_;
    setNeedsDisplay();
    // Sent last, so handlers already read the new page.
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

bool PageControl::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    return !isAncestorSingleTap(recognizer);
}

void PageControl::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    if (pages_ <= 0 || (hidesForSinglePage_ && pages_ == 1)) return;
    const gfx::Size size = sizeForNumberOfPages(pages_);
    const gfx::Rect b = bounds();
    // Centres the row: in a width of 100, three dots start at 30.5, 46.5 and 62.5.
    double x = b.midX() - size.width / 2;
    const double y = b.midY() - kDotSize / 2;
    for (long i = 0; i < pages_; ++i) {
        const bool current = i == displayed_;
        context.setFillColor(current ? currentDotTint_.value_or(gfx::Color::white())
                                     : dotTint_.value_or(gfx::Color::white(1, 0.2)));
        context.fillEllipse({x, y, kDotSize, kDotSize});
        x += kDotSize + kDotSpacing;
    }
}

}  // namespace ui
