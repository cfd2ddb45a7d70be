/*
 * Turns the time since an animation's begin time into a cycle index and an eased position within
 * that cycle. Speed and offset are applied first, giving a local time that is checked against the
 * active time and then folded into one cycle. Durations, counts and speeds of zero or less fall
 * back to defaults, which keeps the divisions here from meeting zero.
 */
#include "platform/ui/animation/Animation.h"

#include "platform/foundation/Clock.h"

#include <cmath>
#include <limits>

namespace ui {

double currentMediaTime() { return fnd::Clock::current().uptime(); }

double Animation::effectiveDuration() const { return duration > 0 ? duration : 0.25; }

bool Animation::repeatsForever() const { return std::isinf(repeatCount) || repeatCount >= 1e30; }

double Animation::activeDuration() const {
    if (repeatsForever()) return std::numeric_limits<double>::infinity();
    const double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
    return cycle * (repeatCount > 0 ? repeatCount : 1) / (speed > 0 ? speed : 1);
}

std::optional<Animation::Progress> Animation::progressAt(double elapsed) const {
    const double d = effectiveDuration();
    const double rate = speed > 0 ? speed : 1;
    // Multiplying by the rate undoes the division in activeDuration: duration 1, two repeats and
    // speed 2 last 1 s on the clock but 2 s in local time.
    const double active = activeDuration() * rate;
    double local = elapsed * rate + timeOffset;
    auto timed = [&](double f) { return timingFunction ? timingFunction->evaluate(f) : f; };
    const bool fillsBackwards = fillMode == FillMode::Backwards || fillMode == FillMode::Both;
    const bool fillsForwards = fillMode == FillMode::Forwards || fillMode == FillMode::Both;
    if (local < 0) {
        if (!fillsBackwards) return std::nullopt;
        return Progress{timed(0), 0};
    }
    const double cycle = d * (autoreverses ? 2 : 1);
    int iteration = 0;
    double inCycle = 0;
    if (std::isfinite(active) && local >= active) {
        if (!fillsForwards) return std::nullopt;
        // Ceil minus one keeps the end inside the last cycle: two 1 s cycles finish as iteration 1
        // at fraction 1, not iteration 2 at 0.
        iteration = std::max(0, static_cast<int>(std::ceil(active / cycle)) - 1);
        inCycle = active - iteration * cycle;
    } else {
        iteration = static_cast<int>(std::floor(local / cycle));
        inCycle = local - iteration * cycle;
    }
    double f = inCycle / d;
    // On the way back 1.25 becomes 0.75.
    if (f > 1) f = 2 - f;
    return Progress{timed(std::clamp(f, 0.0, 1.0)), iteration};
}

}  // namespace ui
