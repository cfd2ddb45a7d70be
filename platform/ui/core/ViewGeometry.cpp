/*
 * Reads and writes a view's geometry straight through to its layer, converts points and rects
 * between views, and resizes subviews when their superview's size changes. Conversions go up from
 * one view to its tree's root and down to the other by the inverse transform, with the screen as
 * the meeting place for views in different trees. boundsDidChange compares the old bounds with the
 * current ones, marks layout and, on a change of size, starts the autoresizing pass over the
 * direct subviews.
 */
#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"

#include <cmath>

namespace ui {

gfx::Rect View::frame() const { return layer_->frame(); }
void View::setFrame(const gfx::Rect& frame) { layer_->setFrame(frame); }
gfx::Rect View::bounds() const { return layer_->bounds(); }
void View::setBounds(const gfx::Rect& bounds) { layer_->setBounds(bounds); }
gfx::Point View::center() const { return layer_->position(); }
void View::setCenter(gfx::Point center) { layer_->setPosition(center); }
gfx::AffineTransform View::transform() const { return layer_->transform(); }
void View::setTransform(const gfx::AffineTransform& transform) { layer_->setTransform(transform); }

// Collects the steps from the innermost outwards, so the result maps this view's bounds
// coordinates to those of the topmost view. The root's own transform is left out, and a view
// without a superview gets the identity.
gfx::AffineTransform View::transformToRoot() const {
    gfx::AffineTransform result;
    for (const View* v = this;;) {
        const auto parent = v->superview_.lock();
        if (!parent) break;
        result = result.concat(v->layer_->transformToSuperlayer());
        v = parent.get();
    }
    return result;
}

namespace {

const View* rootOf(const View* view) {
    const View* v = view;
    while (auto parent = v->superview()) v = parent.get();
    return v;
}

// From a view's bounds coordinates to the screen: through its tree, then through the root
// when the root is a window (windows sit on the screen at their frame).
gfx::AffineTransform toScreen(const View* view) {
    gfx::AffineTransform t = view->transformToRoot();
    const View* root = rootOf(view);
    if (dynamic_cast<const Window*>(root)) t = t.concat(root->layer()->transformToSuperlayer());
    return t;
}

// The coordinates nullptr stands for: the view's window, or its tree's root without one.
gfx::AffineTransform toWindowSpace(const View* view) { return view->transformToRoot(); }

}  // namespace

// For plain offsets, a view at (10, 20) and a sibling at (30, 0): point (5, 5) becomes (15, 25) in
// the root and (-15, 25) in the sibling.
gfx::Point View::convertPointToView(gfx::Point point, ViewRef view) const {
    if (!view) return toWindowSpace(this).apply(point);
    if (view.get() == this) return point;
    if (rootOf(this) == rootOf(view.get())) {
        return view.get()->transformToRoot().inverted().apply(transformToRoot().apply(point));
    }
    // Two trees share no root, so the screen links them. A root that is not a window adds no step
    // of its own, and its coordinates then count as screen coordinates.
    return toScreen(view.get()).inverted().apply(toScreen(this).apply(point));
}

// Swaps the roles and lets the other view convert to this one; nullptr has no view to ask, so the
// window-space transform is inverted here.
gfx::Point View::convertPointFromView(gfx::Point point, ViewRef view) const {
    if (!view) return toWindowSpace(this).inverted().apply(point);
    return view.get()->convertPointToView(point, this);
}

// Takes the same routes as convertPointToView, but joins both steps into one transform so that the
// rect is transformed once.
gfx::Rect View::convertRectToView(const gfx::Rect& rect, ViewRef view) const {
    gfx::AffineTransform t;
    if (!view) {
        t = toWindowSpace(this);
    } else if (view.get() == this) {
        return rect;
    } else if (rootOf(this) == rootOf(view.get())) {
        t = transformToRoot().concat(view.get()->transformToRoot().inverted());
    } else {
        t = toScreen(this).concat(toScreen(view.get()).inverted());
    }
    return t.apply(rect);
}

gfx::Rect View::convertRectFromView(const gfx::Rect& rect, ViewRef view) const {
    if (!view) return toWindowSpace(this).inverted().apply(rect);
    return view.get()->convertRectToView(rect, this);
}

// Ignores the proposed size and answers with the current one, so with this answer sizeToFit leaves
// an untransformed view's frame as it was.
gfx::Size View::sizeThatFits(gfx::Size) const { return bounds().size; }

void View::sizeToFit() {
    const gfx::Rect f = frame();
    const gfx::Size fitted = sizeThatFits(bounds().size);
    setFrame({f.origin, fitted});
}

void View::boundsDidChange(const gfx::Rect& oldBounds) {
    const gfx::Rect now = bounds();
    if (now == oldBounds) return;
    setNeedsLayout();
    // A change of origin alone marks layout but moves no subview, as autoresizing depends on the
    // size.
    if (now.size != oldBounds.size && autoresizesSubviews_) autoresize(oldBounds.size, now.size);
}

namespace {

// Shares `delta` among the flexible parts in proportion to their sizes (equally when they
// are all zero), as the platform's autoresizing does.
void distribute(double delta, bool flex0, bool flex1, bool flex2, double& p0, double& p1, double& p2) {
    // Left 10, width 60, right 30 and a delta of 30, with width and right flexible: total is 90,
    // so width gains 20 and right 10, while left stays. A total of zero or less, possible when a
    // subview overhangs its superview, falls back to equal shares.
    const double total = (flex0 ? p0 : 0) + (flex1 ? p1 : 0) + (flex2 ? p2 : 0);
    const int count = int(flex0) + int(flex1) + int(flex2);
    if (count == 0) return;
    auto share = [&](bool flex, double part) {
        if (!flex) return 0.0;
        return total > 0 ? delta * part / total : delta / count;
    };
    const double s0 = share(flex0, p0), s1 = share(flex1, p1), s2 = share(flex2, p2);
    p0 += s0;
    p1 += s1;
    p2 += s2;
}

}  // namespace

void View::autoresize(const gfx::Size& oldSize, const gfx::Size& newSize) {
    // Iterates over a copy, which keeps the loop valid and the subviews alive if the list changes
    // while frames are being set.
    for (const auto& sub : std::vector(subviews_)) {
        const AutoresizingMask mask = sub->autoresizingMask_;
        if (mask == Autoresizing::None || !sub->translatesAutoresizing_) continue;
        const gfx::Rect f = sub->frame();
        // The three parts add up to the old superview width. The right margin takes its share of
        // the change but is not stored; it follows from the new left and width.
        double left = f.x(), width = f.width(), right = oldSize.width - f.x() - f.width();
        distribute(newSize.width - oldSize.width, mask & Autoresizing::FlexibleLeftMargin,
                   mask & Autoresizing::FlexibleWidth, mask & Autoresizing::FlexibleRightMargin, left, width, right);
        double top = f.y(), height = f.height(), bottom = oldSize.height - f.y() - f.height();
        distribute(newSize.height - oldSize.height, mask & Autoresizing::FlexibleTopMargin,
                   mask & Autoresizing::FlexibleHeight, mask & Autoresizing::FlexibleBottomMargin, top, height, bottom);
        if (sub->transform().isIdentity()) {
            sub->setFrame({left, top, std::max(0.0, width), std::max(0.0, height)});
        } else {
            // A transformed view keeps its size and is moved by the change of its frame's origin:
            // left going from 10 to 15 shifts the center by 5.
            const gfx::Point c = sub->center();
            sub->setCenter({c.x + left - f.x(), c.y + top - f.y()});
        }
    }
}

}  // namespace ui
