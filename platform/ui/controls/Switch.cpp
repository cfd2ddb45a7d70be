/*
 * Draws the switch and turns one touch into at most one change of value. Tracking only records the
 * drag in dragged_ and pendingOn_, so on_ stays as it was until the finger lifts, when
 * endTrackingWithTouch chooses between drag, tap and no change. Both setOn forms only store and
 * redraw, and the event is sent separately after them.
 */
#include "platform/ui/controls/Switch.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"

#include <cmath>

namespace ui {

namespace {

const gfx::Color kDefaultOnTint = gfx::Color::fromHex(0x4CD964);
const gfx::Color kDefaultOffTint = gfx::Color::fromHex(0xE5E5E5);
constexpr double kKnobInset = 2;

}  // namespace

void Switch::initWithFrame(const gfx::Rect& frame) { Control::initWithFrame({frame.origin, kSize}); }

void Switch::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOn(bool on, bool /*animated*/) { setOn(on); }

void Switch::setOnTintColor(std::optional<gfx::Color> color) {
    onTintColor_ = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(std::optional<gfx::Color> color) {
    thumbTintColor_ = color;
    setNeedsDisplay();
}

bool Switch::beginTrackingWithTouch(Touch& touch, const Event*) {
    startX_ = touch.locationInView(this).x;
    dragged_ = false;
    pendingOn_ = on_;
    return true;
}

bool Switch::continueTrackingWithTouch(Touch& touch, const Event*) {
    const double dx = touch.locationInView(this).x - startX_;
    // Strictly more than 5 points: a dx of 5 is still a tap. A drag to 8 makes pendingOn_ true,
    // and coming back to 2 keeps it, so the lift is not then taken as a tap.
    if (std::abs(dx) > kDragThreshold) {
        dragged_ = true;
        pendingOn_ = dx > 0;
    }
    return true;
}

void Switch::endTrackingWithTouch(Touch* touch, const Event* event) {
    bool next = on_;
    if (dragged_) {
        next = pendingOn_;
    } else if (touch && isInsideForTracking(touch->locationInView(this))) {
        next = !on_;
    }
    // Cleared before the early return, so that a drag ending on the current side leaves nothing
    // behind.
    dragged_ = false;
    if (next == on_) return;
    setOn(next, true);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

void Switch::cancelTrackingWithEvent(const Event*) { dragged_ = false; }

bool Switch::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (isAncestorSingleTap(recognizer)) return false;
    // A pan attached to the switch itself passes. An ancestor's is refused only when more sideways
    // than vertical, so vertical scrolling can still start here.
    if (const auto* pan = dynamic_cast<const PanGestureRecognizer*>(&recognizer); pan && pan->view().get() != this) {
        const gfx::Point t = pan->translationInView(this);
        if (std::abs(t.x) > std::abs(t.y)) return false;
    }
    return true;
}

void Switch::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect track = bounds();
    const double radius = track.height() / 2;
    if (on_) {
        context.setFillColor(onTintColor_.value_or(kDefaultOnTint));
        context.fillRoundedRect(track, radius);
    } else {
        context.setFillColor(gfx::Color::white());
        context.fillRoundedRect(track, radius);
        context.setStrokeColor(ownTintColor().value_or(kDefaultOffTint));
        context.setLineWidth(1.5);
        context.strokeRoundedRect(track.insetBy(0.75, 0.75), radius - 0.75);
    }
    // At 31 points high the knob is 27 wide, with x at 22 when on and 2 when off.
    const double knob = track.height() - 2 * kKnobInset;
    const double x = on_ ? track.maxX() - kKnobInset - knob : track.minX() + kKnobInset;
    const gfx::Rect knobRect{x, track.minY() + kKnobInset, knob, knob};
    context.setFillColor(thumbTintColor_.value_or(gfx::Color::white()));
    context.fillEllipse(knobRect);
    context.setStrokeColor(gfx::Color::white(0, 0.15));
    context.setLineWidth(0.5);
    context.strokeEllipse(knobRect);
    if (!isEnabled()) {
        context.setFillColor(gfx::Color::white(1, 0.5));
        context.fillRoundedRect(track, radius);
    }
}

}  // namespace ui
