/*
 * Draws load progress as a child view, `fill_`, whose width follows `progress_`. setProgress()
 * stores the clamped value, resizes the fill and sets its opacity; layoutSubviews() recomputes the
 * width from the stored value when the bar is laid out again.
 */
#include "platform/ui/hud/WebProgressBar.h"

#include <algorithm>

namespace ui {

void WebProgressBar::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    fill_ = View::create(fillFrame(0));
    fill_->setBackgroundColor(gfx::Color::rgb255(22, 126, 251));
    // Starts invisible; the first progress below 1 shows it.
    fill_->setAlpha(0);
    addSubview(fill_);
}

gfx::Rect WebProgressBar::fillFrame(double progress) const {
    const gfx::Rect box = bounds();
    return {0, 0, box.size.width * progress, box.size.height};
}

void WebProgressBar::setFillColor(const gfx::Color& color) { fill_->setBackgroundColor(color); }

void WebProgressBar::layoutSubviews() {
    View::layoutSubviews();
    fill_->setFrame(fillFrame(progress_));
}

void WebProgressBar::setProgress(double progress, bool animated) {
    progress = std::clamp(progress, 0.0, 1.0);
    const bool growing = progress > progress_;
    progress_ = progress;
    // Only a rise is animated; a fall, as when a new load starts, jumps straight to the lower
    // value.
    const double duration = animated && growing ? barAnimationDuration : 0;
    const gfx::Rect target = fillFrame(progress);
    if (duration > 0) {
        View::animate(duration, 0, AnimationOption::CurveEaseInOut, [this, target] { fill_->setFrame(target); });
    } else {
        View::performWithoutAnimation([this, target] { fill_->setFrame(target); });
    }
    if (progress >= 1) {
        // The fade waits for the fill to arrive: with the default timings an animated rise to 1
        // starts fading after 0.1 + 0.27 = 0.37 s.
        View::animate(fadeAnimationDuration, fadeOutDelay + duration, AnimationOption::CurveEaseInOut,
                      [this] { fill_->setAlpha(0); });
    } else {
        View::performWithoutAnimation([this] { fill_->setAlpha(1); });
    }
}

}  // namespace ui
