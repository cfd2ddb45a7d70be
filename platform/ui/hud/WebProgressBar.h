#pragma once

#include "platform/ui/core/View.h"

#include <memory>

namespace ui {

// The thin load-progress bar of a web page: a coloured fill from the left whose width is the
// progress (0..1) times the bar's width. A rise animates the fill (barAnimationDuration); at 1
// the bar fades out (fadeAnimationDuration, after fadeOutDelay) and keeps the full fill; any
// later progress below 1 shows it again from that value. Touches pass through. On the clock.
class WebProgressBar : public View {
public:
    static std::shared_ptr<WebProgressBar> create(const gfx::Rect& frame = {}) { return make<WebProgressBar>(frame); }
    std::string className() const override { return "QVWebProgressBar"; }

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = true);

    const std::shared_ptr<View>& progressBarView() const { return fill_; }
    void setFillColor(const gfx::Color& color);

    double barAnimationDuration = 0.27;
    double fadeAnimationDuration = 0.27;
    double fadeOutDelay = 0.1;

    void layoutSubviews() override;

protected:
    friend class View;
    WebProgressBar() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    gfx::Rect fillFrame(double progress) const;

    double progress_ = 0;
    std::shared_ptr<View> fill_;
};

}  // namespace ui
