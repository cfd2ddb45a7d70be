#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Control.h"

#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
class Label;
}  // namespace ui

// An on/off control drawn as a rounded track with a round knob that also shows a short text on
// the track: `onText` while on (left of the knob), `offText` while off (right of the knob).
//
// The track holds two faces the size of the track: the on face (coloured onTintColor, holding
// the on label) and the off face (coloured tintColor, holding the off label). The face of the
// current state fills the track; the other waits beside it, clipped away. An animated change
// moves the knob first and swaps the faces only when the knob has arrived, so the track keeps
// its old colour and text until the knob stops.
//
// Whatever frame or bounds it is given through setFrame/setBounds (or at creation), the switch
// is 31 points high and at least 51 wide, its origin kept. A tap toggles it; so does a pan that
// ends, wherever the finger went (the knob stretches while the finger is down). Every change of
// state, from code or from the user, sends ValueChanged once; setting the current state again
// sends nothing.
class QVSwitch : public ui::Control {
public:
    static constexpr double kHeight = 31;
    static constexpr double kMinimumWidth = 51;
    static constexpr double kKnobSize = 28;
    // How much wider the knob grows while a pan is under way.
    static constexpr double kKnobStretch = 6;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kLabelHeight = 20;

    static std::shared_ptr<QVSwitch> create(const gfx::Rect& frame = {}) { return make<QVSwitch>(frame); }

    std::string className() const override { return "QVSwitch"; }

    // The size rule: height 31, width at least 51, origin unchanged.
    static gfx::Rect roundRect(const gfx::Rect& rect);
    // Apply the size rule, then ask for a new layout.
    void setFrame(const gfx::Rect& frame);
    void setBounds(const gfx::Rect& bounds);

    bool isOn() const { return on_; }
    void setOn(bool on);
    void setOn(bool on, bool animated);

    // Each setter stores the value only when it differs from the stored one, and then applies it
    // at once (texts to their labels, onTintColor to the on face, tintColor to the off face,
    // thumbTintColor to the knob, font and text colour to both labels).
    const std::string& onText() const { return onText_; }
    void setOnText(const std::string& text);
    const std::string& offText() const { return offText_; }
    void setOffText(const std::string& text);
    const gfx::Color& onTintColor() const { return onTintColor_; }
    void setOnTintColor(const gfx::Color& color);
    // The track colour while off (this switch's own, not the inherited view tint).
    const gfx::Color& tintColor() const { return offTintColor_; }
    void setTintColor(const gfx::Color& color);
    const gfx::Color& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(const gfx::Color& color);
    const gfx::Font& textFont() const { return textFont_; }
    void setTextFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);

    // The parts, for looking at (the switch places them).
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::View>& onContentView() const { return onContentView_; }
    const std::shared_ptr<ui::View>& offContentView() const { return offContentView_; }
    const std::shared_ptr<ui::View>& knobView() const { return knobView_; }
    const std::shared_ptr<ui::Label>& onLabel() const { return onLabel_; }
    const std::shared_ptr<ui::Label>& offLabel() const { return offLabel_; }

    void layoutSubviews() override;

    // Tap: toggles with animation when it ends.
    void handleTapTapGestureRecognizerEvent(ui::GestureRecognizer& recognizer);
    // Pan: on begin the knob stretches towards the other side; moves are ignored; on end the
    // state toggles with animation; on cancel or failure the knob goes back to rest.
    void handlePanGestureRecognizerEvent(ui::GestureRecognizer& recognizer);

protected:
    friend class ui::View;
    QVSwitch() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void commonInit();
    // The knob's frame at rest for `on`, widened by `stretch` towards the other side.
    gfx::Rect knobFrame(bool on, double stretch = 0) const;
    // Puts the face of `on` over the track and the other beside it.
    void placeFaces(bool on);
    void moveKnob(const gfx::Rect& frame);
    void applyTextStyle(ui::Label& label, const std::string& text) const;

    bool on_ = false;
    // Counts the changes of state; an animated change swaps the faces only while it is the latest.
    unsigned changeCount_ = 0;
    gfx::Color onTintColor_ = gfx::Color::rgba(130.0 / 255, 200.0 / 255, 90.0 / 255, 1);
    gfx::Color offTintColor_ = gfx::Color::white(0.75, 1);
    gfx::Color thumbTintColor_ = gfx::Color::white(1, 1);
    gfx::Color textColor_ = gfx::Color::white();
    gfx::Font textFont_ = gfx::Font::systemFont(12);
    std::string onText_;
    std::string offText_;

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> onContentView_;
    std::shared_ptr<ui::View> offContentView_;
    std::shared_ptr<ui::View> knobView_;
    std::shared_ptr<ui::Label> onLabel_;
    std::shared_ptr<ui::Label> offLabel_;
};
