/*
 * Paints the part of a laid-out page that its clip shows and tells a tap from a scroll. A lone
 * finger's start point is kept when it lands and dropped once it strays, is cancelled or lifts. A
 * lift still near that point goes to the tap handler, and ends there; the other touch events
 * continue to View.
 */
#include "platform/ui/web/WebPageView.h"

#include "platform/ui/web/HtmlPage.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/core/Touch.h"

#include <cmath>

namespace ui {

namespace {

// A finger that moves further than this is scrolling, not tapping.
constexpr double kTapMovement = 10;

}  // namespace

void WebPageView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    if (!page_) return;
    // Only what the scroll view shows is painted.
    const gfx::Rect visible = rect.intersection(context.clipBounds());
    if (visible.isEmpty()) return;
    page_->draw(context, visible);
}

void WebPageView::touchesBegan(const TouchSet& touches, const Event& event) {
    touchStart_ = touches.size() == 1 ? std::optional(touches.front()->locationInView(this)) : std::nullopt;
    View::touchesBegan(touches, event);
}

void WebPageView::touchesMoved(const TouchSet& touches, const Event& event) {
    if (touchStart_ && !touches.empty()) {
        const gfx::Point now = touches.front()->locationInView(this);
        // A dropped start stays dropped, so a finger that strays 12 points and returns is no tap;
        // 6 across and 8 down is exactly 10 and still counts.
        if (std::hypot(now.x - touchStart_->x, now.y - touchStart_->y) > kTapMovement) touchStart_.reset();
    }
    View::touchesMoved(touches, event);
}

void WebPageView::touchesEnded(const TouchSet& touches, const Event& event) {
    const auto start = touchStart_;
    touchStart_.reset();
    if (start && touches.size() == 1) {
        const gfx::Point end = touches.front()->locationInView(this);
        if (std::hypot(end.x - start->x, end.y - start->y) <= kTapMovement && onTap_) {
            // Runs a copy, so the handler may replace onTap_ during the call.
            auto handler = onTap_;
            handler(end);
            return;
        }
    }
    View::touchesEnded(touches, event);
}

void WebPageView::touchesCancelled(const TouchSet& touches, const Event& event) {
    touchStart_.reset();
    View::touchesCancelled(touches, event);
}

}  // namespace ui
