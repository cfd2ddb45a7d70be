/*
 * Stores a layer's geometry and appearance, maintains the tree of sublayers and turns property
 * changes into animations. A typical setter drops an unchanged value, stores the new one and then
 * hands old and new to changed(), which either leaves the animation to the owning view's machinery
 * or adds an implicit one for a standalone layer. The frame is not stored: it is derived from
 * bounds, position, anchor point and transform, and setting it writes back to position and bounds.
 * Display requests climb the superlayers until they reach a layer that a view owns.
 */
#include "platform/ui/core/Layer.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/core/View.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ui {

namespace {

bool finite(double v) { return std::isfinite(v); }
bool finite(gfx::Point p) { return finite(p.x) && finite(p.y); }
bool finite(const gfx::Rect& r) { return finite(r.origin) && finite(r.width()) && finite(r.height()); }
bool finite(const gfx::AffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

// The platform refuses geometry that is not a number; so does this layer (with a log line).
template <class T>
bool acceptable(const T& value, const char* what) {
    // A refused value leaves the property as it was; the setters test this before they store
    // anything.
    if (finite(value)) return true;
    fnd::log(std::string("Layer: ignored a ") + what + " that is not a finite number");
    return false;
}

}  // namespace

std::shared_ptr<Layer> Layer::create() { return std::shared_ptr<Layer>(new Layer()); }

std::shared_ptr<View> Layer::owningView() const {
    if (!owner_) return nullptr;
    return owner_->sharedAs<View>();
}

// ---- Geometry ----

gfx::Rect Layer::frame() const {
    // Lays the bounds' size around the anchor point, transforms it there and moves it to the
    // position. With size 100 x 40, anchor (0.5, 0.5), position (200, 100) and no transform, the
    // local rect {-50, -20, 100, 40} gives the frame {150, 80, 100, 40}. The bounds' origin plays
    // no part.
    const gfx::Size s = props_.bounds.size;
    const gfx::Rect local{-props_.anchorPoint.x * s.width, -props_.anchorPoint.y * s.height, s.width, s.height};
    return props_.transform.apply(local).offsetBy(props_.position.x, props_.position.y);
}

void Layer::setFrame(const gfx::Rect& frame) {
    if (!acceptable(frame, "frame")) return;
    if (!props_.transform.isIdentity()) {
        // Under a transform only the origin is honoured: the position shifts by the distance
        // between the present and the wanted frame origin, and the requested size is ignored.
        const gfx::Rect now = this->frame();
        setPosition({props_.position.x + frame.x() - now.x(), props_.position.y + frame.y() - now.y()});
        return;
    }
    // The inverse of frame() without a transform, with negative sizes taken as zero. The position
    // is set before the bounds, so the owner already sees the new position when boundsDidChange
    // reaches it.
    const gfx::Size size{std::max(0.0, frame.width()), std::max(0.0, frame.height())};
    setPosition({frame.x() + props_.anchorPoint.x * size.width, frame.y() + props_.anchorPoint.y * size.height});
    setBounds({props_.bounds.origin, size});
}

gfx::AffineTransform Layer::transformToSuperlayer() const {
    const gfx::Rect& b = props_.bounds;
    // Brings the anchor point to the origin, applies the transform about it and then moves it to
    // the position. Here the bounds' origin does count: with origin (0, 30), size 100 x 40, a
    // centred anchor, position (200, 100) and no transform, the point (0, 30) maps to (150, 80),
    // the frame's corner.
    return gfx::AffineTransform::translation(-b.x() - props_.anchorPoint.x * b.width(),
                                             -b.y() - props_.anchorPoint.y * b.height())
        .concat(props_.transform)
        .concat(gfx::AffineTransform::translation(props_.position.x, props_.position.y));
}

void Layer::setBounds(const gfx::Rect& bounds) {
    // Equality is tested first, so setting the same value again neither logs, animates nor
    // notifies the owner.
    if (bounds == props_.bounds || !acceptable(bounds, "bounds")) return;
    const gfx::Rect old = props_.bounds;
    props_.bounds = bounds;
    changed("bounds", old, bounds);
    // Comes last, so the owner finds the new bounds stored and any animation for them already
    // requested.
    geometryChanged(old);
}

void Layer::setPosition(gfx::Point position) {
    if (position == props_.position || !acceptable(position, "position")) return;
    const gfx::Point old = props_.position;
    props_.position = position;
    changed("position", old, position);
}

void Layer::setAnchorPoint(gfx::Point anchor) {
    if (anchor == props_.anchorPoint || !acceptable(anchor, "anchor point")) return;
    const gfx::Point old = props_.anchorPoint;
    props_.anchorPoint = anchor;
    changed("anchorPoint", old, anchor);
}

void Layer::setTransform(const gfx::AffineTransform& transform) {
    if (transform == props_.transform || !acceptable(transform, "transform")) return;
    const gfx::AffineTransform old = props_.transform;
    props_.transform = transform;
    changed("transform", old, transform);
}

void Layer::geometryChanged(const gfx::Rect& oldBounds) {
    if (owner_) owner_->boundsDidChange(oldBounds);
}

// ---- Appearance ----

void Layer::setOpacity(double opacity) {
    // NaN is turned away because clamping would let it through; infinities are clamped to 0 or 1
    // like other values out of range.
    if (std::isnan(opacity)) return;
    opacity = std::clamp(opacity, 0.0, 1.0);
    // Compared after clamping, so setting 1.5 on an opaque layer counts as no change.
    if (opacity == props_.opacity) return;
    const double old = props_.opacity;
    props_.opacity = opacity;
    changed("opacity", old, opacity);
}

// Takes effect at once: the change is not passed to changed(), so it gets no animation.
void Layer::setHidden(bool hidden) { props_.hidden = hidden; }

void Layer::setMasksToBounds(bool masks) { props_.masksToBounds = masks; }

void Layer::setBackgroundColor(std::optional<gfx::Color> color) {
    if (color == props_.backgroundColor) return;
    // Having no colour is animated as the clear colour, which gives a fade to or from a background
    // an actual value at both ends.
    const gfx::Color old = props_.backgroundColor.value_or(gfx::Color::clear());
    props_.backgroundColor = color;
    changed("backgroundColor", old, color.value_or(gfx::Color::clear()));
}

void Layer::setCornerRadius(double radius) {
    if (radius == props_.cornerRadius) return;
    const double old = props_.cornerRadius;
    props_.cornerRadius = radius;
    changed("cornerRadius", old, radius);
}

void Layer::setBorderWidth(double width) {
    if (width == props_.borderWidth) return;
    const double old = props_.borderWidth;
    props_.borderWidth = width;
    changed("borderWidth", old, width);
}

void Layer::setBorderColor(const gfx::Color& color) {
    if (color == props_.borderColor) return;
    const gfx::Color old = props_.borderColor;
    props_.borderColor = color;
    changed("borderColor", old, color);
}

void Layer::setShadowColor(const gfx::Color& color) {
    if (color == props_.shadowColor) return;
    const gfx::Color old = props_.shadowColor;
    props_.shadowColor = color;
    changed("shadowColor", old, color);
}

void Layer::setShadowOpacity(double opacity) {
    if (opacity == props_.shadowOpacity) return;
    const double old = props_.shadowOpacity;
    props_.shadowOpacity = opacity;
    changed("shadowOpacity", old, opacity);
}

void Layer::setShadowOffset(gfx::Size offset) {
    if (offset == props_.shadowOffset) return;
    const gfx::Size old = props_.shadowOffset;
    props_.shadowOffset = offset;
    changed("shadowOffset", old, offset);
}

void Layer::setShadowRadius(double radius) {
    if (radius == props_.shadowRadius) return;
    const double old = props_.shadowRadius;
    props_.shadowRadius = radius;
    changed("shadowRadius", old, radius);
}

void Layer::setContents(gfx::Image image) {
    props_.contents = std::move(image);
    setNeedsDisplay();
}

void Layer::setContentsGravity(std::string gravity) { props_.contentsGravity = std::move(gravity); }

// ---- Sublayers ----

bool Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // A layer owned by a view cannot be attached this way, and presentation layers take no part in
    // the tree as parent or child.
    if (!layer || layer->owner_ || layer->presentation_ || presentation_) return false;
    // Walks from this layer up to the root; meeting the new layer on the way would close a cycle.
    // The walk starts at this layer, so adding a layer to itself is refused too.
    for (const Layer* up = this; up; up = up->superlayer_.lock().get()) {
        if (up == layer.get()) return false;
    }
    // Leaves the old superlayer first, so a layer sits in one list at a time; adding it again to
    // the same parent moves it to the end.
    layer->removeFromSuperlayer();
    layer->superlayer_ = weak_from_this();
    sublayers_.push_back(std::move(layer));
    setNeedsDisplay();
    return true;
}

void Layer::removeFromSuperlayer() {
    // The parent is locked before the link is cleared, as it is still needed to take this layer
    // off its list.
    const auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    auto& list = parent->sublayers_;
    const auto found = std::find_if(list.begin(), list.end(), [this](const auto& sub) { return sub.get() == this; });
    if (found == list.end()) return;
    // Kept alive until the superlayer is told: the list may hold the last reference.
    const std::shared_ptr<Layer> self = *found;
    list.erase(found);
    parent->setNeedsDisplay();
}

void Layer::drawInContext(gfx::DrawingContext& /*context*/, const gfx::Rect& /*bounds*/) const {}

void Layer::setNeedsDisplay() {
    if (owner_) {
        // The owning view takes over here and the climb stops; a detached layer with neither owner
        // nor superlayer does nothing.
        owner_->setNeedsDisplay();
    } else if (const auto parent = superlayer_.lock()) {
        parent->setNeedsDisplay();
    }
}

void Layer::setNeedsLayout() {
    if (owner_) owner_->setNeedsLayout();
}

// ---- Actions ----

void Layer::changed(const char* keyPath, const AnimationValue& from, const AnimationValue& to) {
    // The new value is already stored by now, so returning early makes the change immediate
    // instead of losing it.
    if (presentation_ || Transaction::disableActions()) return;
    if (owner_) {
        // For a view's layer the view animation code decides what to do; keys it does not animate
        // simply take their new value.
        if (ViewAnimation::isViewAnimatableKey(keyPath)) ViewAnimation::layerPropertyChanged(*this, keyPath, from, to);
        return;
    }
    // A standalone layer animates the change implicitly.
    auto animation = BasicAnimation::animationWithKeyPath(keyPath);
    // Both ends are given explicitly because the property itself already holds the new value. The
    // key path doubles as the animation's key.
    animation->fromValue = from;
    animation->toValue = to;
    animation->duration = Transaction::animationDuration();
    animation->timingFunction = TimingFunction::defaultTiming();
    addAnimation(animation, keyPath);
}

}  // namespace ui
