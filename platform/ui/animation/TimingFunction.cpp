/*
 * Maps an elapsed fraction to progress along a cubic curve. Since the curve gives both x and y
 * through a parameter s, evaluate first searches for the s whose x is the elapsed fraction, then
 * reads y there.
 */
#include "platform/ui/animation/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace ui {

TimingFunction TimingFunction::named(const std::string& name) {
    if (name == "linear") return linear();
    if (name == "easeIn") return easeIn();
    if (name == "easeOut") return easeOut();
    if (name == "easeInEaseOut") return easeInEaseOut();
    // Unknown names get the default curve too.
    return defaultTiming();
}

// Only x is clamped, which keeps x(s) monotonic for the search; y may leave 0..1, so progress can
// overshoot.
TimingFunction::TimingFunction(double c1x, double c1y, double c2x, double c2y, std::string name)
    : x1_(std::clamp(c1x, 0.0, 1.0)), y1_(c1y), x2_(std::clamp(c2x, 0.0, 1.0)), y2_(c2y), name_(std::move(name)) {}

bool TimingFunction::operator==(const TimingFunction& other) const {
    return x1_ == other.x1_ && y1_ == other.y1_ && x2_ == other.x2_ && y2_ == other.y2_;
}

double TimingFunction::evaluate(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    // With both control points on the diagonal, x and y are the same function of s, so progress
    // equals t.
    if (x1_ == y1_ && x2_ == y2_) return t;
    auto bezier = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // Solve x(s) = t by bisection (x is monotonic for control x in 0..1), then give y(s).
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        const double x = bezier(x1_, x2_, s);
        if (std::abs(x - t) < 1e-9) break;
        (x < t ? lo : hi) = s;
    }
    return bezier(y1_, y2_, s);
}

}  // namespace ui
