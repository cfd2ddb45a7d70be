/*
 * Counts fingers to find whole taps, then counts the taps. A tap lasts from the first finger down
 * until fingersDown_ is back at 0; that lift fails, finishes the gesture or schedules a time
 * limit, which the next touchesBegan cancels. tapsDone_ lasts until reset(), while the finger
 * counts restart with each tap.
 */
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create() {
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
}

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(std::weak_ptr<const void> owner, Action action) {
    auto r = create();
    r->initWithTarget(std::move(owner), std::move(action));
    return r;
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    cancelScheduled();  // the next tap came in time
    if (fingersDown_ == 0) {
        fingersThisTap_ = 0;
        starts_.clear();
    }
    // The raw pointer is only a key for matching in touchesMoved and is not dereferenced.
    for (const auto& t : touches) starts_.emplace_back(t.get(), t->locationInWindow());
    fingersDown_ += static_cast<int>(touches.size());
    fingersThisTap_ += static_cast<int>(touches.size());
    if (fingersThisTap_ > touchesRequired_) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) {
        const gfx::Point p = t->locationInWindow();
        for (const auto& [touch, start] : starts_) {
            if (touch == t.get() && std::hypot(p.x - start.x, p.y - start.y) > kAllowableMovement) {
                setState(State::Failed);
                return;
            }
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    // The lift position counts as a move too, so a finger that ended too far away fails here.
    touchesMoved(touches, event);
    if (state() != State::Possible) return;
    fingersDown_ -= static_cast<int>(touches.size());
    if (fingersDown_ > 0) return;
    // The fingers must overlap: with two required, lifting the first before the second lands
    // leaves 1 here and fails.
    if (fingersThisTap_ != touchesRequired_) {
        setState(State::Failed);
        return;
    }
    // For a double tap the first lift makes this 1 and waits, the second makes it 2 and
    // recognises.
    if (++tapsDone_ >= tapsRequired_) {
        setState(State::Recognized);
        return;
    }
    // Wait for the next tap.
    schedule(kMaximumTapInterval, [this] {
        if (state() == State::Possible) setState(State::Failed);
    });
}

void TapGestureRecognizer::reset() {
    starts_.clear();
    tapsDone_ = 0;
    fingersDown_ = 0;
    fingersThisTap_ = 0;
}

}  // namespace ui
