/*
 * Keeps the content offset as the origin of the view's bounds. Direct calls, finger drags and
 * ScrollMotion steps all change it through applyOffset, which tells the geometry observers and
 * then the delegate. A drag runs through beginDrag, dragTo and endDrag, which picks a resting
 * point and may hand over to startDeceleration. The flags dragging_, decelerating_ and
 * animatingScroll_ record what is moving the offset, and they are updated before the delegate is
 * told, since it may start another scroll from its callback. Zooming scales a view supplied by the
 * delegate and resizes the content to match.
 */
#include "platform/ui/scroll/ScrollView.h"

#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/gesture/PinchGestureRecognizer.h"
#include "platform/ui/scroll/ScrollMotion.h"
#include "platform/ui/scroll/ScrollViewDelegate.h"

#include <cmath>

namespace ui {

using Op = ScrollViewDelegate::Op;

namespace {

bool samePoint(gfx::Point a, gfx::Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

bool isVisibleInTree(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

void collectScrollsToTop(View& view, std::vector<std::shared_ptr<ScrollView>>& found) {
    // A hidden or nearly transparent view rules out its whole subtree. Scroll views nested in
    // other scroll views are collected too.
    if (!isVisibleInTree(view)) return;
    for (const auto& sub : view.subviews()) {
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(sub)) {
            if (scroll->scrollsToTop() && isVisibleInTree(*scroll)) found.push_back(scroll);
        }
        collectScrollsToTop(*sub, found);
    }
}

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

void ScrollView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setClipsToBounds(true);
    // The recognizers belong to this view, so their callbacks hold it weakly; a strong pointer
    // would form a cycle and keep the view alive.
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    pan_ = PanGestureRecognizer::create(weak, [weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handlePan(static_cast<PanGestureRecognizer&>(recognizer));
    });
    pan_->setMaximumNumberOfTouches(1);
    addGestureRecognizer(pan_);
    pinch_ = PinchGestureRecognizer::create(weak, [weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handlePinch(static_cast<PinchGestureRecognizer&>(recognizer));
    });
    // Pinching stays off until updatePinchAvailability finds a range of zoom scales to move in.
    pinch_->setEnabled(false);
    addGestureRecognizer(pinch_);
}

std::shared_ptr<PinchGestureRecognizer> ScrollView::pinchGestureRecognizer() const {
    return pinch_->isEnabled() ? pinch_ : nullptr;
}

// ---- Content ----

void ScrollView::setContentOffset(gfx::Point offset) {
    // A direct set overrides an animated scroll, which ends without its finish callback. The
    // motions themselves must call applyOffset instead, or their first step would cancel them
    // here.
    if (animatingScroll_) {
        animatingScroll_ = false;
        stopMotion();
    }
    applyOffset(offset);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopMotion();
    decelerating_ = false;
    animatingScroll_ = false;
    // Already there: no motion starts, and the delegate gets no end-of-animation call.
    if (samePoint(offset, contentOffset())) return;
    animatingScroll_ = true;
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    motion_ = ScrollMotion::timed(
        contentOffset(), offset, kAnimationDuration,
        [weak](gfx::Point p) {
            if (auto self = weak.lock()) self->applyOffset(p);
        },
        [weak] {
            if (auto self = weak.lock()) self->finishScrollAnimation(false);
        });
}

// Runs from the motion's finish callback, or directly when a scroll to top has nowhere to go. The
// flag and the motion are cleared before the delegate is called, so a new scroll started from the
// callback is not wiped out afterwards.
void ScrollView::finishScrollAnimation(bool toTop) {
    animatingScroll_ = false;
    motion_.reset();  // finished: its callbacks run from copies
    auto d = delegate();
    if (!d) return;
    if (toTop) {
        if (d->responds(Op::ScrollViewDidScrollToTop)) d->scrollViewDidScrollToTop(*this);
    } else if (d->responds(Op::ScrollViewDidEndScrollingAnimation)) {
        d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void ScrollView::applyOffset(gfx::Point offset) {
    gfx::Rect b = bounds();
    // An unchanged offset sends no notifications, which also ends the recursion when an observer
    // sets the same offset again.
    if (samePoint(b.origin, offset)) return;
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    notifyGeometryObservers();
    notifyDidScroll();
}

void ScrollView::addGeometryObserver(std::weak_ptr<const void> owner, std::function<void()> onChange) {
    // One entry per owner: adding again replaces the earlier callback. For an owner that is
    // already gone the pointer is null, and this only clears out dead entries.
    removeGeometryObserver(owner.lock().get());
    geometryObservers_.push_back(GeometryObserver{std::move(owner), std::move(onChange)});
}

void ScrollView::removeGeometryObserver(const void* owner) {
    std::erase_if(geometryObservers_, [owner](const GeometryObserver& o) {
        // Entries whose owner has died are dropped on the way, whichever owner was asked for.
        const auto alive = o.owner.lock();
        return !alive || alive.get() == owner;
    });
}

void ScrollView::notifyGeometryObservers() {
    // A copy: an observer may add or remove observers while it runs.
    const auto observers = geometryObservers_;
    for (const auto& observer : observers) {
        // The locked pointer keeps the owner alive for the length of its callback.
        if (const auto alive = observer.owner.lock(); alive && observer.onChange) observer.onChange();
    }
}

void ScrollView::notifyDidScroll() {
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewDidScroll)) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentSize(gfx::Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    contentGeometryDidChange();
    notifyGeometryObservers();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    if (inset == contentInset_) return;
    const gfx::EdgeInsets old = contentInset_;
    contentInset_ = inset;
    // As on the platform, an offset resting at the old top edge follows the new inset.
    const gfx::Point offset = contentOffset();
    gfx::Point moved = offset;
    // With no inset and the content at its top, a new top inset of 60 moves the offset from 0 to
    // -60, so the content stays just below the inset. An offset anywhere else is kept.
    if (std::abs(offset.y + old.top) < 1e-9) moved.y = -inset.top;
    if (std::abs(offset.x + old.left) < 1e-9) moved.x = -inset.left;
    contentGeometryDidChange();
    notifyGeometryObservers();
    // During a drag or a deceleration the offset is being driven from elsewhere, so it is left
    // alone.
    if (!dragging_ && !decelerating_) applyOffset(moved);
}

gfx::Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// The offset at which the content's end, plus the inset, meets the view's end: content 1000 high
// with a bottom inset of 20 in a view 600 high gives 420. Content that is too short gives the
// minimum instead, so the maximum is never below it and clampOffset has a valid range.
gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Rect b = bounds();
    const gfx::Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width()),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height())};
}

gfx::Point ScrollView::clampOffset(gfx::Point offset) const {
    const gfx::Point min = minimumContentOffset();
    const gfx::Point max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    const gfx::Rect b = bounds();
    gfx::Point offset = b.origin;
    // Moves by the least amount needed. With 0 to 600 visible, a rectangle from 580 to 640 gives
    // offset 40. The near edge is tested second, so it wins when the rectangle is larger than the
    // view.
    if (rect.maxX() > b.maxX()) offset.x = rect.maxX() - b.width();
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > b.maxY()) offset.y = rect.maxY() - b.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    setContentOffset(clampOffset(offset), animated);
}

// ---- Flags ----

void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    pan_->setEnabled(on);
}

void ScrollView::setDecelerationRate(double rate) {
    // Other values are ignored: endDrag divides by 1 - rate, and a rate of 1 or more would not
    // slow down at all.
    if (rate > 0 && rate < 1) decelerationRate_ = rate;
}

void ScrollView::setCanCancelContentTouches(bool on) {
    canCancelContentTouches_ = on;
    pan_->setCancelsTouchesInView(on);
}

bool ScrollView::isScrollAnimating() const { return animatingScroll_; }

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() + 1e-9;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() + 1e-9;
}

// ---- Dragging ----

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer == pan_.get()) {
        if (!scrollEnabled_) return false;
        const gfx::Point t = pan_->translationInView(this);
        // The stronger direction decides, with a tie counting as vertical. A list that scrolls
        // only vertically thus refuses a sideways swipe.
        const bool horizontal = std::abs(t.x) > std::abs(t.y);
        return horizontal ? canScrollHorizontally() : canScrollVertically();
    }
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
    case GestureRecognizerState::Began:
        // The content follows the finger from where it touched down (the whole translation
        // counts), so a drag of n points moves the content n points.
        beginDrag();
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizerState::Changed:
        dragTo(pan.translationInView(this));
        break;
    case GestureRecognizerState::Ended:
        endDrag(pan.velocityInView(this));
        break;
    case GestureRecognizerState::Cancelled:
    case GestureRecognizerState::Failed:
        // A recognizer can fail without having begun, and then there is no drag to end. Zero
        // velocity means no fling, though content pulled past an edge still returns.
        if (dragging_) endDrag({0, 0});
        break;
    default:
        break;
    }
}

// Ends the motion without its finish callback. The flags are not touched, so callers must reset
// them.
void ScrollView::stopMotion() {
    if (motion_) motion_->stop();
    motion_.reset();
}

void ScrollView::beginDrag() {
    // A finger on moving content catches it where it is. The offset saved below is the fixed base
    // for the rest of the drag.
    stopMotion();
    decelerating_ = false;
    animatingScroll_ = false;
    tracking_ = true;
    dragging_ = true;
    dragStartOffset_ = contentOffset();
    if (keyboardDismissMode_ != ScrollViewKeyboardDismissMode::None) endEditing(true);
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewWillBeginDragging)) d->scrollViewWillBeginDragging(*this);
}

// Past an edge the content follows at half the distance: with a maximum of 420, a wanted offset of
// 520 becomes 470. Without bouncing it stops at the edge.
gfx::Point ScrollView::rubberBand(gfx::Point offset) const {
    const gfx::Point min = minimumContentOffset();
    const gfx::Point max = maximumContentOffset();
    auto band = [this](double v, double lo, double hi) {
        if (v < lo) return bounces_ ? lo - (lo - v) / 2 : lo;
        if (v > hi) return bounces_ ? hi + (v - hi) / 2 : hi;
        return v;
    };
    return {band(offset.x, min.x, max.x), band(offset.y, min.y, max.y)};
}

void ScrollView::dragTo(gfx::Point translation) {
    if (!dragging_) return;
    // Computed from the start of the drag, not from the last offset, so the halving past an edge
    // does not build up from call to call. The sign is reversed because pulling the content down
    // lowers the offset.
    gfx::Point offset{dragStartOffset_.x - translation.x, dragStartOffset_.y - translation.y};
    if (!canScrollHorizontally()) offset.x = dragStartOffset_.x;
    if (!canScrollVertically()) offset.y = dragStartOffset_.y;
    // The axis is chosen anew on each call from the total translation, and the other one returns
    // to its starting offset.
    if (directionalLock_) {
        if (std::abs(translation.x) > std::abs(translation.y)) {
            offset.y = dragStartOffset_.y;
        } else {
            offset.x = dragStartOffset_.x;
        }
    }
    applyOffset(rubberBand(offset));
}

// Picks a page for each axis on its own. With pages of 320 and an offset of 400 the position is
// 1.25: a slow release rounds to page 1 at 320, a forward flick goes to page 2 at 640, and a
// backward flick goes to page 1. The velocity is that of the content, in points per millisecond.
gfx::Point ScrollView::pagedTarget(gfx::Point v) const {
    const gfx::Rect b = bounds();
    const gfx::Point current = contentOffset();
    auto page = [](double offset, double size, double velocity, double contentLength) {
        if (size <= 0) return offset;
        const double position = offset / size;
        double index = std::round(position);
        // The tolerance keeps an offset a hair past a page edge from counting as a whole extra
        // page.
        if (velocity > kPagingFlickVelocity) index = std::ceil(position - 1e-9);
        if (velocity < -kPagingFlickVelocity) index = std::floor(position + 1e-9);
        // Index of the last page: a length of 960 with pages of 320 gives 2, and a partly filled
        // page counts as one.
        const double last = std::max(0.0, std::ceil(contentLength / size - 1e-9) - 1);
        return std::clamp(index, 0.0, last) * size;
    };
    return clampOffset({page(current.x, b.width(), v.x, contentSize_.width),
                        page(current.y, b.height(), v.y, contentSize_.height)});
}

void ScrollView::endDrag(gfx::Point fingerVelocity) {
    if (!dragging_) return;
    // Finger points per second become content points per millisecond in the opposite direction: a
    // finger moving up at 500 gives 0.5. An axis that cannot scroll gets no velocity.
    gfx::Point v{-fingerVelocity.x / 1000.0, -fingerVelocity.y / 1000.0};
    if (!canScrollHorizontally()) v.x = 0;
    if (!canScrollVertically()) v.y = 0;
    const gfx::Point current = contentOffset();
    const gfx::Point clamped = clampOffset(current);
    const bool outside = !samePoint(current, clamped);
    gfx::Point target;
    if (pagingEnabled_) {
        target = pagedTarget(v);
    } else if (outside) {
        target = clamped;
    } else {
        // The distance covered when the velocity falls by the rate every millisecond, the sum rate
        // + rate^2 + ... At 0.998 it is 499, so a velocity of 1 point per millisecond carries the
        // content 499 points.
        const double travel = decelerationRate_ / (1 - decelerationRate_);
        target = clampOffset({current.x + v.x * travel, current.y + v.y * travel});
    }
    auto d = delegate();
    bool targetChosenByDelegate = false;
    if (d && d->responds(Op::ScrollViewWillEndDraggingWithVelocityTargetContentOffset)) {
        const gfx::Point proposed = target;
        d->scrollViewWillEndDraggingWithVelocityTargetContentOffset(*this, v, target);
        // Compared before clamping, so that a choice made by the delegate is not replaced by the
        // bounce-back target further down.
        targetChosenByDelegate = !samePoint(proposed, target);
        target = clampOffset(target);
    }
    dragging_ = false;
    tracking_ = false;
    const bool decelerate = std::hypot(target.x - current.x, target.y - current.y) > 0.5;
    // Fetched again, as the callback above may have changed the delegate.
    d = delegate();
    if (d && d->responds(Op::ScrollViewDidEndDraggingWillDecelerate))
        d->scrollViewDidEndDraggingWillDecelerate(*this, decelerate);
    // A pull-to-refresh header widens the inset when the drag ends: the bounce back goes to the
    // edge of the insets as they are now.
    if (outside && !pagingEnabled_ && !targetChosenByDelegate) target = clampOffset(contentOffset());
    // A scroll the delegate started as the drag ended (a strip snapping to its nearest button)
    // takes over: no deceleration runs under it.
    if (animatingScroll_) return;
    if (!decelerate) {
        applyOffset(target);
        return;
    }
    // Page snaps and returns from beyond an edge take a fixed time; a free fling decays at the
    // deceleration rate.
    startDeceleration(target, pagingEnabled_ || outside);
}

void ScrollView::startDeceleration(gfx::Point target, bool timed) {
    decelerating_ = true;
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewWillBeginDecelerating)) d->scrollViewWillBeginDecelerating(*this);
    // The flag was set before the call so that it can serve as a signal: an animated
    // setContentOffset in the callback clears it, and starting a motion here would replace that
    // scroll.
    if (!decelerating_) return;  // the delegate stopped it
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    auto step = [weak](gfx::Point p) {
        if (auto self = weak.lock()) self->applyOffset(p);
    };
    auto finish = [weak] {
        if (auto self = weak.lock()) self->finishDeceleration();
    };
    motion_ = timed ? ScrollMotion::timed(contentOffset(), target, kAnimationDuration, step, finish)
                    : ScrollMotion::decelerating(contentOffset(), target, decelerationRate_, step, finish);
}

void ScrollView::finishDeceleration() {
    decelerating_ = false;
    motion_.reset();
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewDidEndDecelerating)) d->scrollViewDidEndDecelerating(*this);
}

// ---- Scroll to top ----

bool ScrollView::scrollToTop() {
    // The result tells whether the request was accepted, not whether anything moved.
    if (!scrollsToTop_) return false;
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewShouldScrollToTop) && !d->scrollViewShouldScrollToTop(*this)) return false;
    stopMotion();
    decelerating_ = false;
    const gfx::Point top{contentOffset().x, -contentInset_.top};
    // At the top already, the delegate is still told that the top was reached.
    if (samePoint(top, contentOffset())) {
        finishScrollAnimation(true);
        return true;
    }
    animatingScroll_ = true;
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    motion_ = ScrollMotion::timed(
        contentOffset(), top, kAnimationDuration,
        [weak](gfx::Point p) {
            if (auto self = weak.lock()) self->applyOffset(p);
        },
        [weak] {
            if (auto self = weak.lock()) self->finishScrollAnimation(true);
        });
    return true;
}

bool ScrollView::statusBarTapped(View& window) {
    std::vector<std::shared_ptr<ScrollView>> found;
    collectScrollsToTop(window, found);
    // With several candidates it is unclear which one is meant, so none scrolls; the same goes for
    // none at all.
    if (found.size() != 1) return false;
    return found.front()->scrollToTop();
}

// ---- Zoom ----

std::shared_ptr<View> ScrollView::zoomView() {
    auto d = delegate();
    if (!d || !d->responds(Op::ViewForZoomingInScrollView)) return nullptr;
    return d->viewForZoomingInScrollView(*this);
}

void ScrollView::setMinimumZoomScale(double scale) {
    if (scale > 0) minimumZoomScale_ = scale;
    updatePinchAvailability();
}

void ScrollView::setMaximumZoomScale(double scale) {
    if (scale > 0) maximumZoomScale_ = scale;
    updatePinchAvailability();
}

// Equal limits leave nothing to pinch, so the recognizer is on only while the maximum is above the
// minimum.
void ScrollView::updatePinchAvailability() { pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_); }

void ScrollView::applyZoom(double scale) {
    auto view = zoomView();
    if (!view) return;
    zoomScale_ = scale;
    // The bounds do not include the transform, so this is the unscaled size, whatever the present
    // zoom.
    const gfx::Size size = view->bounds().size;
    view->setTransform(gfx::AffineTransform::scale(scale, scale));
    // The view scales about its centre, so the centre moves to keep the top left corner at the
    // content's origin. A 200 x 100 view at scale 2 gets centre (200, 100) and a content size of
    // 400 x 200.
    view->setCenter({size.width * scale / 2, size.height * scale / 2});
    setContentSize({size.width * scale, size.height * scale});
    auto d = delegate();
    if (d && d->responds(Op::ScrollViewDidZoom)) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale) { setZoomScale(scale, false); }

void ScrollView::setZoomScale(double scale, bool animated) {
    if (!zoomView()) return;
    const double target = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    if (!animated) {
        applyZoom(target);
        return;
    }
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    // Reuses the point motion for a single number by carrying the scale in x. It is held apart
    // from motion_, so a scroll and a zoom can run side by side.
    zoomMotion_ = ScrollMotion::timed(
        {zoomScale_, 0}, {target, 0}, kAnimationDuration,
        [weak](gfx::Point p) {
            if (auto self = weak.lock()) self->applyZoom(p.x);
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto d = self->delegate();
            auto view = self->zoomView();
            if (d && view && d->responds(Op::ScrollViewDidEndZoomingWithViewAtScale))
                d->scrollViewDidEndZoomingWithViewAtScale(*self, view, self->zoomScale_);
        });
}

void ScrollView::zoomToRect(const gfx::Rect& rect, bool animated) {
    if (rect.isEmpty() || !zoomView()) return;
    const gfx::Rect b = bounds();
    // The smaller ratio keeps the whole rectangle in view: 100 x 100 in a 300 x 600 view gives 3,
    // within the limits.
    const double scale =
        std::clamp(std::min(b.width() / rect.width(), b.height() / rect.height()), minimumZoomScale_,
                   maximumZoomScale_);
    // Zooming comes first because it sets the content size, on which the clamping of the offset
    // depends. The rectangle is in unscaled coordinates, hence the multiplication.
    applyZoom(scale);
    setContentOffset(clampOffset({rect.x() * scale, rect.y() * scale}), animated);
}

void ScrollView::handlePinch(PinchGestureRecognizer& pinch) {
    auto view = zoomView();
    if (!view) return;
    auto d = delegate();
    switch (pinch.state()) {
    case GestureRecognizerState::Began:
        zooming_ = true;
        pinchStartScale_ = zoomScale_;
        if (d && d->responds(Op::ScrollViewWillBeginZoomingWithView)) d->scrollViewWillBeginZoomingWithView(*this, view);
        break;
    case GestureRecognizerState::Changed:
        // The pinch scale is relative to the start of the gesture, so it multiplies the scale
        // saved then: 1.5 pinched by 2 gives 3, before the limits are applied.
        applyZoom(std::clamp(pinchStartScale_ * pinch.scale(), minimumZoomScale_, maximumZoomScale_));
        break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled:
        zooming_ = false;
        if (d && d->responds(Op::ScrollViewDidEndZoomingWithViewAtScale))
            d->scrollViewDidEndZoomingWithViewAtScale(*this, view, zoomScale_);
        break;
    default:
        break;
    }
}

void ScrollView::layoutSubviews() { View::layoutSubviews(); }

}  // namespace ui
