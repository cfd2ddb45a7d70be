/*
 * Keeps a value within a range and converts between that value and the thumb's position.
 * thumbRectForBounds() turns value into position for drawing and hit testing, and
 * valueForThumbCenter() does the reverse while dragging. beginTrackingWithTouch() records the grab
 * offset and starting value that the later tracking calls rely on. Setters send no actions; only
 * the tracking methods do.
 */
#include "platform/ui/controls/Slider.h"

#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

const gfx::Color kDefaultMaximumTrack = gfx::Color::fromHex(0xB7B7B7);

}  // namespace

void Slider::setValue(double value) {
    if (std::isnan(value)) return;
    // std::clamp is undefined when its low bound is above its high one, so the upper bound is
    // raised to at least minimum_.
    const double clamped = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (clamped == value_) return;
    value_ = clamped;
    setNeedsDisplay();
}

void Slider::setValue(double value, bool /*animated*/) { setValue(value); }

void Slider::setMinimumValue(double value) {
    if (std::isnan(value)) return;
    minimum_ = value;
    // The newest limit wins and pulls the other along: with a range of 0 to 1, a minimum of 5
    // gives 5 to 5 and the value becomes 5.
    if (maximum_ < minimum_) maximum_ = minimum_;
    value_ = std::clamp(value_, minimum_, maximum_);
    setNeedsDisplay();
}

void Slider::setMaximumValue(double value) {
    if (std::isnan(value)) return;
    maximum_ = value;
    if (minimum_ > maximum_) minimum_ = maximum_;
    value_ = std::clamp(value_, minimum_, maximum_);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(std::optional<gfx::Color> color) {
    minimumTrackTint_ = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(std::optional<gfx::Color> color) {
    maximumTrackTint_ = color;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(std::optional<gfx::Color> color) {
    thumbTint_ = color;
    setNeedsDisplay();
}

gfx::Rect Slider::trackRectForBounds(const gfx::Rect& bounds) const {
    return {bounds.minX(), bounds.midY() - kTrackHeight / 2, bounds.width(), kTrackHeight};
}

gfx::Rect Slider::thumbRectForBounds(const gfx::Rect& bounds, const gfx::Rect& track, double value) const {
    const double range = maximum_ - minimum_;
    // An empty range would divide by zero, so the thumb rests at the left end instead.
    const double fraction = range > 0 ? (value - minimum_) / range : 0;
    // The thumb stays wholly on the track, so its left edge moves over the track's width less its
    // own. In a range of 0 to 10, value 2.5 puts it a quarter of the way along.
    const double travel = std::max(0.0, track.width() - kThumbSize);
    return {track.minX() + travel * fraction, bounds.midY() - kThumbSize / 2, kThumbSize, kThumbSize};
}

double Slider::valueForThumbCenter(double x) const {
    const gfx::Rect track = trackRectForBounds(bounds());
    const double travel = track.width() - kThumbSize;
    // With no room to move, every position means the minimum, and the division below is avoided.
    if (travel <= 0) return minimum_;
    // x is the thumb's centre, which is half a thumb to the right of the edge that travels.
    // Clamping holds the value at an end when the finger goes beyond it.
    const double fraction = std::clamp((x - track.minX() - kThumbSize / 2) / travel, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

bool Slider::beginTrackingWithTouch(Touch& touch, const Event*) {
    const gfx::Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    const gfx::Point p = touch.locationInView(this);
    // Only a touch on or near the thumb starts a drag; one elsewhere on the track is refused and
    // changes nothing.
    if (!thumb.insetBy(-kThumbSlop, -kThumbSlop).contains(p)) return false;
    // Remembers where the thumb was caught so it doesn't jump: caught 4 points right of centre, it
    // stays 4 points behind the finger.
    grabOffset_ = p.x - thumb.midX();
    valueAtStart_ = value_;
    return true;
}

bool Slider::continueTrackingWithTouch(Touch& touch, const Event* event) {
    const double before = value_;
    setValue(valueForThumbCenter(touch.locationInView(this).x - grabOffset_));
    // Compared after clamping, so dragging on past an end sends nothing more.
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged, event);
    return true;
}

void Slider::endTrackingWithTouch(Touch*, const Event* event) {
    // A slider that isn't continuous reports once, and not at all if the thumb came back to its
    // starting value. The last move already stored the value, so the touch isn't needed.
    if (!continuous_ && value_ != valueAtStart_) sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

void Slider::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect track = trackRectForBounds(bounds());
    const gfx::Rect thumb = thumbRectForBounds(bounds(), track, value_);
    context.setFillColor(maximumTrackTint_.value_or(kDefaultMaximumTrack));
    context.fillRoundedRect(track, kTrackHeight / 2);
    context.setFillColor(minimumTrackTint_.value_or(tintColor()));
    // Ends under the thumb's centre; the thumb is painted afterwards and hides the join.
    context.fillRoundedRect({track.minX(), track.minY(), thumb.midX() - track.minX(), track.height()}, kTrackHeight / 2);
    context.setFillColor(thumbTint_.value_or(gfx::Color::white()));
    context.fillEllipse(thumb.insetBy(0.5, 0.5));
    context.setStrokeColor(gfx::Color::white(0, 0.2));
    context.setLineWidth(0.5);
    context.strokeEllipse(thumb.insetBy(0.5, 0.5));
}

}  // namespace ui
