/*
 * Recognises a press held long enough by the required number of fingers. The last needed finger
 * starts a timer, and its firing asks for Began; before that, too much movement or a lift fails
 * the gesture. Afterwards movement reports Changed and a lift reports Ended.
 */
#include "platform/ui/gesture/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create() {
    return std::shared_ptr<LongPressGestureRecognizer>(new LongPressGestureRecognizer());
}

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(std::weak_ptr<const void> owner,
                                                                               Action action) {
    auto r = create();
    r->initWithTarget(std::move(owner), std::move(action));
    return r;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (static_cast<int>(trackedTouches().size()) > touchesRequired_) {
        if (state() == State::Possible) {
            setState(State::Failed);
        } else {
            // setState() ignores Failed once the gesture is active, so an extra finger has to
            // cancel it instead.
            setState(State::Cancelled);
        }
        return;
    }
    if (static_cast<int>(trackedTouches().size()) == touchesRequired_ && !timing_) {
        timing_ = true;
        start_ = last_ = locationInView(nullptr);
        schedule(minimumPressDuration_, [this] { timerFired(); });
    }
}

// A failed recogniser keeps its timer until the reset, so the state is checked again.
void LongPressGestureRecognizer::timerFired() {
    if (state() == State::Possible) setState(State::Began);
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    const gfx::Point p = locationInView(nullptr);
    if (state() == State::Possible) {
        // With a limit of 10, a shift of (6, 8) is still allowed and (8, 8) fails.
        if (timing_ && std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) setState(State::Failed);
        return;
    }
    if (p != last_) {
        last_ = p;
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == State::Possible) {
        setState(State::Failed);
    } else {
        setState(State::Ended);
    }
}

void LongPressGestureRecognizer::reset() { timing_ = false; }

}  // namespace ui
