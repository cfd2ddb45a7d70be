/*
 * Turns taps and finished pans into state changes and draws the state with two sliding faces and a
 * knob. Both gestures end in setOn, the one place that changes on_ and sends ValueChanged.
 * knobFrame and placeFaces derive the geometry from the state, for layout and for changes alike.
 * commonInit must have run before layout, a setter or a change of state, because these use the
 * subviews without checking them.
 */
#include "ui/QVSwitch.h"

#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The labels sit 10 points above and below the track's middle line.
constexpr double kTextHalfHeight = QVSwitch::kLabelHeight / 2;

// Horizontal distance from a track end at which a line kTextHalfHeight above or below the
// middle meets the rounded end (the root in single precision, as the track drawing does).
double roundedEndInset(double radius) {
    // For the 31-point track the radius is 15.5: 240.25 - 100 = 140.25, whose root is about 11.84,
    // giving an inset of about 3.66. With a radius under 10 the clamp makes the inset the whole
    // radius instead of taking the root of a negative number.
    const double rise = std::max(0.0, radius * radius - kTextHalfHeight * kTextHalfHeight);
    return radius - std::sqrt(static_cast<float>(rise));
}

}  // namespace

gfx::Rect QVSwitch::roundRect(const gfx::Rect& rect) {
    const double width = rect.width() >= kMinimumWidth ? rect.width() : kMinimumWidth;  // NaN -> 51 too
    return {rect.origin, {width, kHeight}};
}

void QVSwitch::initWithFrame(const gfx::Rect& frame) {
    ui::Control::initWithFrame(roundRect(frame));
    commonInit();
}

void QVSwitch::setFrame(const gfx::Rect& frame) {
    ui::Control::setFrame(roundRect(frame));
    setNeedsLayout();
}

void QVSwitch::setBounds(const gfx::Rect& bounds) {
    ui::Control::setBounds(roundRect(bounds));
    setNeedsLayout();
}

void QVSwitch::commonInit() {
    setBackgroundColor(gfx::Color::clear());
    const gfx::Rect track = bounds();

    containerView_ = ui::View::make(track);
    containerView_->setBackgroundColor(gfx::Color::clear());
    addSubview(containerView_);

    onContentView_ = ui::View::make(track);
    onContentView_->setBackgroundColor(onTintColor_);
    containerView_->addSubview(onContentView_);
    // Both faces start on the same frame; the off face, added later, covers the on face, which
    // matches the initial off state until layout places them.
    offContentView_ = ui::View::make(track);
    offContentView_->setBackgroundColor(offTintColor_);
    containerView_->addSubview(offContentView_);

    // Added after the faces so that it is drawn above both.
    knobView_ = ui::View::make({0, 0, kKnobSize, kKnobSize});
    knobView_->layer()->setCornerRadius(kKnobSize / 2);
    knobView_->setBackgroundColor(thumbTintColor_);
    containerView_->addSubview(knobView_);

    onLabel_ = ui::Label::make<ui::Label>();
    applyTextStyle(*onLabel_, onText_);
    onContentView_->addSubview(onLabel_);
    offLabel_ = ui::Label::make<ui::Label>();
    applyTextStyle(*offLabel_, offText_);
    offContentView_->addSubview(offLabel_);

    // The handlers hold the switch weakly; a strong capture would let the switch and its
    // recognizers keep each other alive.
    const std::weak_ptr<QVSwitch> weak = sharedAs<QVSwitch>();
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handleTapTapGestureRecognizerEvent(recognizer);
    }));
    addGestureRecognizer(ui::PanGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePanGestureRecognizerEvent(recognizer);
    }));
}

void QVSwitch::applyTextStyle(ui::Label& label, const std::string& text) const {
    label.setBackgroundColor(gfx::Color::clear());
    label.setTextAlignment(gfx::TextAlignment::Center);
    label.setTextColor(textColor_);
    label.setFont(textFont_);
    label.setText(text);
}

void QVSwitch::layoutSubviews() {
    ui::Control::layoutSubviews();
    containerView_->setFrame(bounds());
    const gfx::Size track = containerView_->bounds().size;
    const double radius = track.height / 2;
    // The gap around the knob: (31 - 28) / 2 = 1.5 points.
    const double margin = (bounds().height() - kKnobSize) / 2;
    containerView_->layer()->setCornerRadius(radius);
    // Clipping hides the face parked beside the track and cuts the visible one to the rounded
    // ends.
    containerView_->setClipsToBounds(true);

    placeFaces(on_);
    knobView_->setFrame(knobFrame(on_));

    // The label runs from the rounded end to one margin short of the knob. At width 51 the inset
    // is about 5.16 and the label width about 14.84, so the on label ends at 20 and the resting
    // knob begins at 21.5. The off label mirrors this, from 31 to about 45.84.
    const double inset = margin + roundedEndInset(radius);
    const double labelWidth = track.width - inset - kKnobSize - 2 * margin;
    onLabel_->setFrame({inset, radius - kTextHalfHeight, labelWidth, kLabelHeight});
    offLabel_->setFrame({2 * margin + kKnobSize, radius - kTextHalfHeight, labelWidth, kLabelHeight});
}

gfx::Rect QVSwitch::knobFrame(bool on, double stretch) const {
    const double width = bounds().width();
    const double margin = (bounds().height() - kKnobSize) / 2;
    const double knobWidth = kKnobSize + stretch;
    // The edge nearest the track's end stays put while the knob stretches. At width 51 with a
    // stretch of 6, the on knob starts at 15.5 instead of 21.5 and still ends at 49.5; the off
    // knob stays at 1.5 and grows to the right.
    const double x = on ? width - margin - knobWidth : margin;
    return {x, margin, knobWidth, kKnobSize};
}

void QVSwitch::placeFaces(bool on) {
    const gfx::Size track = bounds().size;
    // While on, the off face waits one track width to the right; while off, the on face waits one
    // track width to the left.
    onContentView_->setFrame({on ? 0 : -track.width, 0, track.width, track.height});
    offContentView_->setFrame({on ? track.width : 0, 0, track.width, track.height});
}

void QVSwitch::moveKnob(const gfx::Rect& frame) {
    // The animation holds the knob itself, so it does not depend on the switch staying alive.
    const auto knob = knobView_;
    ui::View::animate(kAnimationDuration, [knob, frame] { knob->setFrame(frame); });
}

void QVSwitch::setOn(bool on) { setOn(on, false); }

void QVSwitch::setOn(bool on, bool animated) {
    if (on == on_) return;
    // The state changes before any movement, so isOn gives the new value while the knob is still
    // travelling.
    on_ = on;
    const unsigned change = ++changeCount_;
    if (animated) {
        const std::weak_ptr<QVSwitch> weak = sharedAs<QVSwitch>();
        const auto knob = knobView_;
        const gfx::Rect rest = knobFrame(on);
        // A move overtaken by a newer change leaves the faces to that change, so the track never
        // shows a state already left before the knob of the latest change stops.
        ui::View::animate(kAnimationDuration, [knob, rest] { knob->setFrame(rest); }, [weak, change](bool) {
            // Switching on (change 1) and off again (change 2) before the first move completes
            // leaves the count at 2, so the first completion does nothing and the second places
            // the off face. Changes without animation raise the count too, and so also cancel a
            // pending swap.
            const auto self = weak.lock();
            if (self && self->changeCount_ == change) self->placeFaces(self->on_);
        });
    } else {
        placeFaces(on);
        knobView_->setFrame(knobFrame(on));
    }
    // Sent last, without waiting for the animation, so a handler that calls setOn again starts
    // from a finished update.
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void QVSwitch::setOnText(const std::string& text) {
    if (text == onText_) return;
    onText_ = text;
    // The label's frame depends on the track and not on the text, so no new layout is needed.
    onLabel_->setText(onText_);
}

void QVSwitch::setOffText(const std::string& text) {
    if (text == offText_) return;
    offText_ = text;
    offLabel_->setText(offText_);
}

void QVSwitch::setOnTintColor(const gfx::Color& color) {
    if (color == onTintColor_) return;
    onTintColor_ = color;
    onContentView_->setBackgroundColor(onTintColor_);
}

void QVSwitch::setTintColor(const gfx::Color& color) {
    if (color == offTintColor_) return;
    offTintColor_ = color;
    offContentView_->setBackgroundColor(offTintColor_);
}

void QVSwitch::setThumbTintColor(const gfx::Color& color) {
    if (color == thumbTintColor_) return;
    thumbTintColor_ = color;
    knobView_->setBackgroundColor(thumbTintColor_);
}

void QVSwitch::setTextFont(const gfx::Font& font) {
    if (font == textFont_) return;
    textFont_ = font;
    onLabel_->setFont(textFont_);
    offLabel_->setFont(textFont_);
}

void QVSwitch::setTextColor(const gfx::Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    onLabel_->setTextColor(textColor_);
    offLabel_->setTextColor(textColor_);
}

void QVSwitch::handleTapTapGestureRecognizerEvent(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureRecognizerState::Ended) setOn(!on_, true);
}

void QVSwitch::handlePanGestureRecognizerEvent(ui::GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        // The state is still the old one here; the knob only widens where it rests.
        moveKnob(knobFrame(on_, kKnobStretch));
        break;
    case ui::GestureRecognizerState::Ended:
        // setOn aims for the unstretched frame, so the knob loses its extra 6 points during the
        // same move that takes it across.
        setOn(!on_, true);
        break;
    case ui::GestureRecognizerState::Cancelled:
    case ui::GestureRecognizerState::Failed:
        // on_ was never changed by the pan, so this only undoes the stretch and sends no event.
        moveKnob(knobFrame(on_));
        break;
    default:
        break;  // the knob does not follow the finger
    }
}
