#pragma once

#include "platform/ui/controls/Control.h"

#include <optional>

namespace ui {

// A horizontal slider: a value between minimumValue and maximumValue (0 and 1 by default)
// moved by dragging the thumb. A touch must start on the thumb (its rectangle grown by
// kThumbSlop) to move it; the thumb then follows the finger. Continuous sliders send
// ValueChanged on every change while dragging, others once when the finger lifts after a
// change. Setting the value in code sends nothing.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;
    static constexpr double kHeight = 31;
    static constexpr double kThumbSlop = 10;

    static std::shared_ptr<Slider> create(const gfx::Rect& frame = {}) { return make<Slider>(frame); }

    std::string className() const override { return "UISlider"; }

    double value() const { return value_; }
    // Clamped to the range.
    void setValue(double value);
    void setValue(double value, bool animated);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double value);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    // The filled part left of the thumb (the tint colour when none), the rest, the thumb.
    const std::optional<gfx::Color>& minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<gfx::Color> color);

    virtual gfx::Rect trackRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect thumbRectForBounds(const gfx::Rect& bounds, const gfx::Rect& trackRect, double value) const;

    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
    gfx::Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    bool beginTrackingWithTouch(Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(Touch& touch, const Event* event) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;

protected:
    friend class View;
    Slider() = default;

private:
    double valueForThumbCenter(double x) const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    std::optional<gfx::Color> minimumTrackTint_;
    std::optional<gfx::Color> maximumTrackTint_;
    std::optional<gfx::Color> thumbTint_;
    double grabOffset_ = 0;
    double valueAtStart_ = 0;
};

}  // namespace ui
