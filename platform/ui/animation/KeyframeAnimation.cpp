/*
 * Picks a value from a series of frames by finding the interval that holds the cycle fraction and
 * blending its two ends. Frames come from the path, flattened to points, or else from the value
 * list. The fraction arriving here has already been through the animation's own timing function;
 * an interval may then bend it again with its own.
 */
#include "platform/ui/animation/KeyframeAnimation.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Bernstein form of a cubic Bézier: the four weights sum to 1, so t = 0 gives p0 and t = 1 gives
// p3.
gfx::Point cubic(gfx::Point p0, gfx::Point p1, gfx::Point p2, gfx::Point p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// The points a path passes through: line ends, curves sampled in eight steps, arcs in
// sixteen.
std::vector<AnimationValue> pathPoints(const gfx::Path& path) {
    std::vector<AnimationValue> points;
    gfx::Point current, start;
    for (const auto& e : path.elements()) {
        switch (e.op) {
            case gfx::Path::Op::MoveTo:
                current = start = e.p0;
                points.emplace_back(current);
                break;
            case gfx::Path::Op::LineTo:
                current = e.p0;
                points.emplace_back(current);
                break;
            case gfx::Path::Op::CurveTo:
                // Starts at 1 because the element before has already added the curve's start; 0
                // would repeat that point.
                for (int i = 1; i <= 8; ++i) points.emplace_back(cubic(current, e.p0, e.p1, e.p2, i / 8.0));
                current = e.p2;
                break;
            case gfx::Path::Op::Arc: {
                double sweep = e.endAngle - e.startAngle;
                // Starts at 0, giving 17 points, because an arc brings its own start point, which
                // need not be where the path stood.
                for (int i = 0; i <= 16; ++i) {
                    const double a = e.startAngle + sweep * i / 16.0;
                    current = {e.p0.x + e.radius * std::cos(a), e.p0.y + e.radius * std::sin(a)};
                    points.emplace_back(current);
                }
                break;
            }
            case gfx::Path::Op::Close:
                current = start;
                points.emplace_back(current);
                break;
        }
    }
    return points;
}

}  // namespace

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::animationWithKeyPath(const std::string& keyPath) {
    return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(keyPath));
}

std::shared_ptr<Animation> KeyframeAnimation::copy() const {
    return std::shared_ptr<KeyframeAnimation>(new KeyframeAnimation(*this));
}

std::vector<AnimationValue> KeyframeAnimation::frames() const {
    if (path && !path->isEmpty()) return pathPoints(*path);
    return values;
}

AnimationValue KeyframeAnimation::valueAt(double fraction, const AnimationValue&) const {
    const auto f = frames();
    if (f.empty()) return {};
    if (f.size() == 1) return f.front();
    const std::size_t n = f.size();
    std::vector<double> times = keyTimes;
    // Even spacing gives four frames the times 0, 1/3, 2/3 and 1. With a path set, keyTimes is not
    // used, whatever its length.
    if (times.size() != n || path) {
        times.resize(n);
        for (std::size_t i = 0; i < n; ++i) times[i] = static_cast<double>(i) / static_cast<double>(n - 1);
    }
    // Outside the range of the key times the nearest end frame holds.
    if (fraction <= times.front()) return f.front();
    if (fraction >= times.back()) return f.back();
    // Needs key times in ascending order. With times 0, 0.2, 1 and fraction 0.6, i stops at 1 and
    // local becomes 0.4 / 0.8 = 0.5. Where two key times are equal, the later frame wins, which
    // makes a jump.
    std::size_t i = 0;
    while (i + 1 < n && fraction >= times[i + 1]) ++i;
    if (i + 1 >= n) return f.back();
    if (calculationMode == CalculationMode::Discrete) return f[i];
    const double span = times[i + 1] - times[i];
    double local = span > 0 ? (fraction - times[i]) / span : 1;
    if (i < timingFunctions.size()) local = timingFunctions[i].evaluate(local);
    return interpolate(f[i], f[i + 1], local);
}

AnimationValue KeyframeAnimation::cycleDelta(const AnimationValue&) const {
    const auto f = frames();
    // Fewer than two frames leave nothing to accumulate; the empty result leaves a value unchanged
    // when added to it.
    if (f.size() < 2) return {};
    return subtract(f.back(), f.front());
}

}  // namespace ui
