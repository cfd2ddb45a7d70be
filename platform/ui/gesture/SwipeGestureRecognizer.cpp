/*
 * Checks the path of the fingers' centroid against each allowed direction. touchesBegan sets the
 * start point and the clock, touchesMoved does all the measuring, and touchesEnded runs it one
 * last time before giving up. reset() clears started_, so that the first finger of the next
 * gesture starts a new clock.
 */
#include "platform/ui/gesture/SwipeGestureRecognizer.h"

#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double kMaximumAngle = 30.0 * std::numbers::pi / 180.0;

}  // namespace

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create() {
    return std::shared_ptr<SwipeGestureRecognizer>(new SwipeGestureRecognizer());
}

std::shared_ptr<SwipeGestureRecognizer> SwipeGestureRecognizer::create(std::weak_ptr<const void> owner, Action action) {
    auto r = create();
    r->initWithTarget(std::move(owner), std::move(action));
    return r;
}

gfx::Point SwipeGestureRecognizer::centroid() const { return locationInView(nullptr); }

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    if (static_cast<int>(trackedTouches().size()) > touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // Each added finger shifts the centroid, so the start point is taken again, while the clock
    // still runs from the first finger.
    start_ = centroid();
    if (!started_) {
        started_ = true;
        startTime_ = event.timestamp();
        // The check in touchesMoved needs an event to run; this one also fails fingers that simply
        // rest.
        schedule(kMaximumDuration, [this] {
            if (state() == State::Possible) setState(State::Failed);
        });
    }
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    if (state() != State::Possible) return;
    if (event.timestamp() - startTime_ > kMaximumDuration) {
        setState(State::Failed);
        return;
    }
    const gfx::Point p = centroid();
    const double dx = p.x - start_.x, dy = p.y - start_.y;
    const double distance = std::hypot(dx, dy);
    // Keeps the division by distance below away from zero.
    if (distance < 1) return;
    struct Axis {
        SwipeDirection bit;
        double ux, uy;
    };
    // Unit vectors with y growing downwards, hence -1 for Up.
    const Axis axes[] = {{SwipeDirections::Right, 1, 0},
                         {SwipeDirections::Left, -1, 0},
                         {SwipeDirections::Up, 0, -1},
                         {SwipeDirections::Down, 0, 1}};
    bool onAllowedLine = false;
    for (const auto& a : axes) {
        if (!(direction_ & a.bit)) continue;
        const double along = dx * a.ux + dy * a.uy;
        // Rounding can push the ratio just past 1, where acos gives NaN. For Right, a move of (60,
        // 20) is about 18 degrees off and passes, while (60, 40) is about 34 degrees off and does
        // not.
        const double angle = std::acos(std::clamp(along / distance, -1.0, 1.0));
        if (angle > kMaximumAngle) continue;
        onAllowedLine = true;
        if (along >= kMinimumDistance && static_cast<int>(trackedTouches().size()) == touchesRequired_) {
            setState(State::Recognized);
            return;
        }
    }
    // Once clearly moving another way, the swipe is over.
    if (!onAllowedLine && distance > 10) setState(State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    touchesMoved(touches, event);
    if (state() == State::Possible) setState(State::Failed);
}

void SwipeGestureRecognizer::reset() { started_ = false; }

}  // namespace ui
