/*
 * Declares a view that shows a fraction as a partly filled bar. Its state is a style, the fraction
 * and two optional colours, and each setter ends in a redraw. Sizing fixes only the height and
 * leaves the width to the caller or the layout.
 */
#pragma once

#include "platform/ui/core/View.h"

#include <optional>

namespace ui {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

// A thin bar filled from the left by the progress (0..1), 2 points high.
class ProgressView : public View {
public:
    static constexpr double kHeight = 2;

    static std::shared_ptr<ProgressView> create(ProgressViewStyle style = ProgressViewStyle::Default);
    static std::shared_ptr<ProgressView> create(const gfx::Rect& frame) { return make<ProgressView>(frame); }

    std::string className() const override { return "UIProgressView"; }

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);
    double progress() const { return progress_; }
    // Clamped to 0..1.
    void setProgress(double progress);
    // The flag is ignored; the value changes at once.
    void setProgress(double progress, bool animated);
    // The filled part (the tint colour when none) and the rest (light grey when none).
    const std::optional<gfx::Color>& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<gfx::Color> color);
    const std::optional<gfx::Color>& trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<gfx::Color> color);

    gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
    gfx::Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    // draw() falls back on the inherited tint when progressTint_ is empty, so a tint change has to
    // repaint the view.
    void tintColorDidChange() override { setNeedsDisplay(); }

protected:
    friend class View;
    ProgressView() = default;

private:
    ProgressViewStyle style_ = ProgressViewStyle::Default;
    double progress_ = 0;
    // Empty means the fallback is chosen at draw time, so an unset colour follows later tint or
    // style changes.
    std::optional<gfx::Color> progressTint_;
    std::optional<gfx::Color> trackTint_;
};

}  // namespace ui
