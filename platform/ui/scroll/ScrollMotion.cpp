/*
 * Turns elapsed clock time into a position between two points and hands it to a step callback on
 * each timer tick. Both factories build the motion and start its timer, after which tick() drives
 * it until the duration has passed. Positions are computed from the start time and not added up,
 * so late ticks do not slow the motion.
 */
#include "platform/ui/scroll/ScrollMotion.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <cmath>

namespace ui {

namespace {

double now() { return fnd::Clock::current().uptime(); }

// Two parabolas meeting at the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }

double distance(gfx::Point a, gfx::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

ScrollMotion::ScrollMotion(gfx::Point from, gfx::Point to, double duration, bool decays, double rate, Step step,
                           Finish finish)
    : from_(from), to_(to), duration_(duration), decays_(decays), rate_(rate), step_(std::move(step)),
      finish_(std::move(finish)), alive_(std::make_shared<bool>(true)) {}

std::unique_ptr<ScrollMotion> ScrollMotion::timed(gfx::Point from, gfx::Point to, double duration, Step step,
                                                  Finish finish) {
    // The lower limit of one frame keeps positionAt from dividing by zero.
    std::unique_ptr<ScrollMotion> motion(
        new ScrollMotion(from, to, std::max(duration, kFrame), false, 0, std::move(step), std::move(finish)));
    motion->start();
    return motion;
}

std::unique_ptr<ScrollMotion> ScrollMotion::decelerating(gfx::Point from, gfx::Point to, double rate, Step step,
                                                         Finish finish) {
    const double r = (rate > 0 && rate < 1) ? rate : 0.998;
    const double duration = decelerationDuration(from, to, r);
    std::unique_ptr<ScrollMotion> motion(
        new ScrollMotion(from, to, duration, true, r, std::move(step), std::move(finish)));
    motion->start();
    return motion;
}

double ScrollMotion::decelerationDuration(gfx::Point from, gfx::Point to, double rate) {
    const double d = distance(from, to);
    if (d <= 0.5 || rate <= 0 || rate >= 1) return kFrame;
    // Less than half a point left once rate^t * d < 0.5 (t in milliseconds).
    return std::max(kFrame, std::log(0.5 / d) / std::log(rate) / 1000.0);
}

ScrollMotion::~ScrollMotion() { stop(); }

void ScrollMotion::start() {
    startTime_ = now();
    std::weak_ptr<bool> alive = alive_;
    ScrollMotion* self = this;
    timer_ = fnd::Timer::scheduled(kFrame, true, [alive, self](fnd::Timer&) {
        // The raw pointer is used only while the token lives; the token goes with the motion.
        if (alive.lock()) self->tick();
    });
}

void ScrollMotion::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool ScrollMotion::isRunning() const { return timer_ && timer_->isValid(); }

gfx::Point ScrollMotion::positionAt(double elapsed) const {
    double f = 0;
    if (decays_) {
        f = 1 - std::pow(rate_, elapsed * 1000.0);
    } else {
        f = easeInOut(std::min(1.0, elapsed / duration_));
    }
    return {from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f};
}

void ScrollMotion::tick() {
    const double elapsed = now() - startTime_;
    // The small tolerance keeps rounding from costing one more frame.
    if (elapsed + 1e-9 >= duration_) {
        stop();
        // The callbacks may destroy this motion: keep what is needed on the stack.
        Step step = step_;
        Finish finish = finish_;
        const gfx::Point to = to_;
        // The exact target is sent last, because the decay curve only comes close to it.
        if (step) step(to);
        if (finish) finish();
        return;
    }
    if (step_) {
        // Runs a copy because the callback may destroy this motion and step_ with it.
        Step step = step_;
        step(positionAt(elapsed));
    }
}

}  // namespace ui
