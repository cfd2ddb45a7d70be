#pragma once

#include "platform/ui/controls/Control.h"

#include <optional>

namespace ui {

// The on/off switch, 51 x 31 points whatever frame it is given. A tap toggles it; dragging
// the knob sideways by more than kDragThreshold points sets it to the side it was dragged to
// when the finger lifts. Either sends ValueChanged when the value changed; setting the value
// in code sends nothing.
class Switch : public Control {
public:
    static constexpr gfx::Size kSize{51, 31};
    static constexpr double kDragThreshold = 5;

    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {}) { return make<Switch>(frame); }

    std::string className() const override { return "UISwitch"; }

    bool isOn() const { return on_; }
    void setOn(bool on);
    void setOn(bool on, bool animated);

    // The track colour while on (green when none); the outline while off is the tint colour
    // when one is set on the switch, else light grey; the knob is white unless given.
    const std::optional<gfx::Color>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<gfx::Color> color);

    gfx::Size sizeThatFits(gfx::Size) const override { return kSize; }
    gfx::Size intrinsicContentSize() const override { return kSize; }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    bool beginTrackingWithTouch(Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(Touch& touch, const Event* event) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void cancelTrackingWithEvent(const Event* event) override;
    // Taps and sideways drags over the switch belong to it, not to an ancestor's recogniser.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

protected:
    friend class View;
    Switch() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    bool on_ = false;
    std::optional<gfx::Color> onTintColor_;
    std::optional<gfx::Color> thumbTintColor_;
    double startX_ = 0;
    bool dragged_ = false;
    bool pendingOn_ = false;
};

}  // namespace ui
