/*
 * Turns the distance between the first two tracked touches into a scale and its velocity.
 * startDistance_ and scaleBase_ form one baseline and change together in touchesBegan and
 * setScale; touchesMoved measures from it and reset() clears it.
 */
#include "platform/ui/gesture/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

std::shared_ptr<PinchGestureRecognizer> PinchGestureRecognizer::create() {
    return std::shared_ptr<PinchGestureRecognizer>(new PinchGestureRecognizer());
}

std::shared_ptr<PinchGestureRecognizer> PinchGestureRecognizer::create(std::weak_ptr<const void> owner, Action action) {
    auto r = create();
    r->initWithTarget(std::move(owner), std::move(action));
    return r;
}

double PinchGestureRecognizer::distance() const {
    const auto& ts = trackedTouches();
    if (ts.size() < 2) return 0;
    const gfx::Point a = ts[0]->locationInWindow(), b = ts[1]->locationInWindow();
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Takes a new baseline at the present distance: after setScale(1) with the fingers 150 apart,
// moving them to 300 gives 2.
void PinchGestureRecognizer::setScale(double scale) {
    scaleBase_ = scale;
    startDistance_ = distance();
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    // A third finger fails only a pinch that has not begun; a running one keeps its baseline.
    if (trackedTouches().size() > 2) {
        if (state() == State::Possible) setState(State::Failed);
        return;
    }
    if (trackedTouches().size() == 2) {
        startDistance_ = distance();
        scaleBase_ = scale_;
        lastTime_ = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    // A start distance of 0 would divide by zero below.
    if (trackedTouches().size() < 2 || startDistance_ <= 0) return;
    const double d = distance();
    if (state() == State::Possible) {
        if (std::abs(d - startDistance_) <= kHysteresis) return;
    }
    const double previous = scale_;
    scale_ = scaleBase_ * d / startDistance_;
    const double dt = event.timestamp() - lastTime_;
    // When no time has passed, the last velocity stays.
    velocity_ = dt > 0 ? (scale_ - previous) / dt : velocity_;
    lastTime_ = event.timestamp();
    // Comes last, so that whatever the state change triggers reads the new scale and velocity.
    setState(state() == State::Possible ? State::Began : State::Changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PinchGestureRecognizer::reset() {
    startDistance_ = 0;
    scale_ = 1;
    scaleBase_ = 1;
    velocity_ = 0;
    lastTime_ = 0;
}

}  // namespace ui
