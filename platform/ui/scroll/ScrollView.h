#pragma once

// ui::ScrollView: a view whose bounds origin is the content offset.
//
// Behaviour (see platform/ui/README.md, "Scrolling, tables, controllers, alerts, web view"):
// - The content offset may go from -contentInset.top/left to contentSize + inset - bounds size
//   (never below the minimum). A drag outside that range rubber-bands (half the finger's
//   movement) when bounces is on, and is clamped otherwise.
// - Drags come from the scroll view's own pan recogniser (panGestureRecognizer()), fed by the
//   window's touches (Window::drag, Window::fling, touchDown/Move/Up). Events of a drag:
//   willBeginDragging, didScroll per move, willEndDraggingWithVelocity:targetContentOffset:
//   (velocity in points per millisecond; the target may be changed), didEndDragging with
//   decelerate, then when decelerating: willBeginDecelerating, didScroll per frame,
//   didEndDecelerating.
// - Deceleration: the content keeps the release speed and slows by decelerationRate per
//   millisecond (0.998 normal, 0.99 fast), so it stops after velocity * rate / (1 - rate)
//   points (clamped to the content, and settable by the delegate). With paging on it goes to
//   the next page in the direction of a release faster than 0.5 point/ms, else to the nearest,
//   in 0.3 s. Released outside the range, it returns to the nearest edge in 0.3 s.
// - setContentOffset(offset, true) moves in 0.3 s, calling didScroll per frame and then
//   didEndScrollingAnimation; without animation it sets the offset and calls didScroll once.
// - Zooming: the delegate's viewForZoomingInScrollView names the zoomed subview; its transform
//   scales it and the content size follows its frame.
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ScrollViewDelegate;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollMotion;

enum class ScrollViewIndicatorStyle { Default = 0, Black = 1, White = 2 };
enum class ScrollViewKeyboardDismissMode { None = 0, OnDrag = 1, Interactive = 2 };

class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {}) { return make<ScrollView>(frame); }
    ~ScrollView() override;
    std::string className() const override { return "UIScrollView"; }

    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    static constexpr double kAnimationDuration = 0.3;
    // Release speed (points per millisecond) above which a paging view moves on a page.
    static constexpr double kPagingFlickVelocity = 0.5;

    // ---- Content ----
    gfx::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(gfx::Point offset);
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& inset);
    gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const gfx::EdgeInsets& inset) { indicatorInsets_ = inset; }
    // The allowed offset range (the minimum is -inset; the maximum never below it).
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    // Scrolls the least distance that shows `rect` (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);

    // ---- Behaviour flags ----
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    ScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollViewIndicatorStyle style) { indicatorStyle_ = style; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool on);
    ScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
    void setKeyboardDismissMode(ScrollViewKeyboardDismissMode mode) { keyboardDismissMode_ = mode; }
    // Shows the indicators briefly (recorded only: the count of requests).
    void flashScrollIndicators() { ++indicatorFlashes_; }
    int indicatorFlashCount() const { return indicatorFlashes_; }

    // ---- State ----
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }
    bool isZoomBouncing() const { return zoomBouncing_; }
    // True while an animated setContentOffset / scroll to top runs.
    bool isScrollAnimating() const;

    // ---- Zoom ----
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);
    void setZoomScale(double scale, bool animated);
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    bool bouncesZoom() const { return bouncesZoom_; }
    void setBouncesZoom(bool on) { bouncesZoom_ = on; }
    // Zooms so that `rect` (in the zoomed view's coordinates) fills the bounds.
    void zoomToRect(const gfx::Rect& rect, bool animated);

    // ---- Delegate and recognisers ----
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    // Subclasses that watch or route their delegate do it in assignDelegate, so a caller that
    // holds them as a plain scroll view reaches the same behaviour.
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { assignDelegate(std::move(delegate)); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    // Present (and enabled) only while zooming is possible.
    std::shared_ptr<PinchGestureRecognizer> pinchGestureRecognizer() const;

    // ---- Scroll to top (the status-bar tap) ----
    // Animates to the top when scrollsToTop is on and the delegate agrees: didScroll per
    // frame, then didScrollToTop. False when nothing was started.
    bool scrollToTop();
    // The platform's status-bar tap: the one visible scroll view with scrollsToTop in `window`
    // scrolls to the top; nothing happens when none or several qualify.
    static bool statusBarTapped(View& window);

    // ---- Drags without touches (the same event sequence as a finger) ----
    // Starts a drag at the current offset (willBeginDragging).
    void beginDrag();
    // The finger moved by `translation` since the drag began: the content follows (didScroll).
    void dragTo(gfx::Point translation);
    // The finger lifts moving at `velocity` (points per second, the finger's direction).
    void endDrag(gfx::Point velocity = {});

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void layoutSubviews() override;

    // Components that live inside the scroll view (refresh header and footer) follow its
    // offset, size and inset here, beside the one delegate that belongs to the screen.
    // `onChange` runs after every such change, while `owner` is alive.
    void addGeometryObserver(std::weak_ptr<const void> owner, std::function<void()> onChange);
    void removeGeometryObserver(const void* owner);

protected:
    friend class View;
    ScrollView();
    void initWithFrame(const gfx::Rect& frame) override;

    // Runs after every change of the content offset, before the delegate's didScroll.
    virtual void contentOffsetDidChange() {}
    // Runs after the content size or inset changed.
    virtual void contentGeometryDidChange() {}
    // Delegate helpers for subclasses.
    void notifyDidScroll();
    // Stores the delegate (what setDelegate does, overridable).
    virtual void assignDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    struct GeometryObserver {
        std::weak_ptr<const void> owner;
        std::function<void()> onChange;
    };
    void notifyGeometryObservers();
    std::vector<GeometryObserver> geometryObservers_;

    void handlePan(PanGestureRecognizer& pan);
    void handlePinch(PinchGestureRecognizer& pinch);
    void applyOffset(gfx::Point offset);
    void stopMotion();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    gfx::Point clampOffset(gfx::Point offset) const;
    gfx::Point rubberBand(gfx::Point offset) const;
    gfx::Point pagedTarget(gfx::Point velocityPerMs) const;
    void startDeceleration(gfx::Point target, bool timed);
    void finishDeceleration();
    void finishScrollAnimation(bool toTop);
    std::shared_ptr<View> zoomView();
    void applyZoom(double scale);
    void updatePinchAvailability();

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::unique_ptr<ScrollMotion> motion_;
    std::unique_ptr<ScrollMotion> zoomMotion_;
    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    gfx::EdgeInsets indicatorInsets_;
    gfx::Point dragStartOffset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool directionalLock_ = false;
    bool scrollsToTop_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animatingScroll_ = false;
    bool zooming_ = false;
    bool zoomBouncing_ = false;
    bool bouncesZoom_ = true;
    ScrollViewIndicatorStyle indicatorStyle_ = ScrollViewIndicatorStyle::Default;
    ScrollViewKeyboardDismissMode keyboardDismissMode_ = ScrollViewKeyboardDismissMode::None;
    double decelerationRate_ = kDecelerationRateNormal;
    double zoomScale_ = 1;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double pinchStartScale_ = 1;
    int indicatorFlashes_ = 0;
};

}  // namespace ui
