#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>

namespace ui {

class ScrollView;
class View;

// The delegate of a scroll view (held weakly). Every operation has a default body that does
// what the scroll view does when the operation is absent, so an implementation overrides only
// what it answers. responds() tells the scroll view (and any object forwarding these calls)
// which operations are answered; it answers true for every operation by default, because the
// default bodies are neutral.
class ScrollViewDelegate {
public:
    enum class Op {
        ScrollViewDidScroll,
        ScrollViewWillBeginDragging,
        ScrollViewWillEndDraggingWithVelocityTargetContentOffset,
        ScrollViewDidEndDraggingWillDecelerate,
        ScrollViewWillBeginDecelerating,
        ScrollViewDidEndDecelerating,
        ScrollViewDidEndScrollingAnimation,
        ViewForZoomingInScrollView,
        ScrollViewWillBeginZoomingWithView,
        ScrollViewDidZoom,
        ScrollViewDidEndZoomingWithViewAtScale,
        ScrollViewShouldScrollToTop,
        ScrollViewDidScrollToTop,
    };

    virtual ~ScrollViewDelegate() = default;
    virtual bool responds(Op) const { return true; }

    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // Velocity in points per millisecond (positive when the content moves towards larger
    // offsets); the target offset where deceleration will stop may be changed.
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(ScrollView&, gfx::Point /*velocity*/,
                                                                          gfx::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The subview to scale when zooming; none (the default) disables zooming.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZoomingWithView(ScrollView&, const std::shared_ptr<View>&) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZoomingWithViewAtScale(ScrollView&, const std::shared_ptr<View>&, double /*scale*/) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

}  // namespace ui
