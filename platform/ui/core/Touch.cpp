/*
 * Holds one finger's state through its sequence and converts its stored window locations to a
 * view's coordinates when asked. Each update moves the current location to the previous one, so
 * the two differ by the latest step.
 */
#include "platform/ui/core/Touch.h"

#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"

#include <algorithm>

namespace ui {

// Both locations start equal, so the movement at touch-down is zero.
Touch::Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, gfx::Point windowLocation, double timestamp,
             int tapCount)
    : window_(std::move(window)),
      view_(std::move(view)),
      location_(windowLocation),
      previous_(windowLocation),
      timestamp_(timestamp),
      tapCount_(tapCount) {}

gfx::Point Touch::locationInView(ViewRef view) const {
    if (!view) return location_;
    return view.get()->convertPointFromView(location_, nullptr);
}

gfx::Point Touch::previousLocationInView(ViewRef view) const {
    if (!view) return previous_;
    return view.get()->convertPointFromView(previous_, nullptr);
}

void Touch::update(TouchPhase phase, gfx::Point windowLocation, double timestamp) {
    phase_ = phase;
    // Must come before location_ is overwritten: going from (10, 10) to (14, 10) leaves (10, 10)
    // here, a step of 4.
    previous_ = location_;
    location_ = windowLocation;
    timestamp_ = timestamp;
}

void Touch::setRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> recognizers) {
    recognizers_ = std::move(recognizers);
}

void Touch::removeRecognizer(const GestureRecognizer* recognizer) {
    std::erase_if(recognizers_, [&](const auto& r) { return r.get() == recognizer; });
}

void Touch::finish() { recognizers_.clear(); }

}  // namespace ui
