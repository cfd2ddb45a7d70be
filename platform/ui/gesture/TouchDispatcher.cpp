/*
 * Routes each touch to the gesture recognisers on its view and that view's superviews, then to the
 * view itself. sendEvent drives it: new touches are set up by touchBegan, recognisers get their
 * touches, owed cancels go out, views follow, and settle() drops what is finished. Recognisers can
 * hold back or cancel the view's share, so each TouchState keeps a queue of held phases and flags
 * for what the view has seen. Callbacks can re-enter this class, which is why methods keep a
 * strong reference to the dispatcher and loop over copies.
 */
#include "platform/ui/gesture/TouchDispatcher.h"

#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"

#include <algorithm>

namespace ui {

namespace {

bool isOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace

TouchDispatcher::~TouchDispatcher() { shutdown(); }

// The destructor calls this too, so it takes no shared_from_this() as the other methods do: that
// would throw there.
void TouchDispatcher::shutdown() {
    for (const auto& state : states_) {
        for (const auto& r : state->touch->gestureRecognizers()) r->forgetTouch(*state->touch);
        state->touch->finish();
    }
    states_.clear();
    known_.clear();
}

// One consenting delegate is enough. Each is asked with its own recogniser as the first argument.
bool TouchDispatcher::simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
    if (auto d = a.delegate()) {
        if (d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(a, b)) return true;
    }
    if (auto d = b.delegate()) {
        if (d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(b, a)) return true;
    }
    return false;
}

// Returns strong references, so callers can loop while callbacks change known_ or release
// recognisers.
std::vector<std::shared_ptr<GestureRecognizer>> TouchDispatcher::knownRecognizers() {
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    std::erase_if(known_, [](const auto& w) { return w.expired(); });
    for (const auto& w : known_) result.push_back(w.lock());
    return result;
}

void TouchDispatcher::touchBegan(TouchState& state) {
    const auto& touch = state.touch;
    const auto view = touch->view();
    // Exclusive touch: a touch in an exclusive view shuts out touches elsewhere, and the
    // other way round.
    for (const auto& other : states_) {
        // sendEvent has already added this touch to states_, so it must skip itself.
        if (other.get() == &state || other->over || other->ignored) continue;
        const auto otherView = other->touch->view();
        if (otherView == view) continue;
        if ((otherView && otherView->isExclusiveTouch()) || (view && view->isExclusiveTouch())) {
            // Returning here leaves the touch without recognisers, and sendEvent keeps an ignored
            // touch from the view as well.
            state.ignored = true;
            return;
        }
    }
    if (view && !view->isMultipleTouchEnabled()) {
        for (const auto& other : states_) {
            if (other.get() != &state && !other->over && !other->viewIgnored && other->touch->view() == view) {
                // Only the view misses this touch; recognisers still get it, so a pinch works on a
                // view without multiple touch.
                state.viewIgnored = true;
            }
        }
    }
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Goes from the touched view up to the root. sendEvent keeps this order, so recognisers on
    // inner views get their touches first.
    for (auto v = view; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (r->shouldReceiveTouch(*touch)) recognizers.push_back(r);
        }
    }
    const std::weak_ptr<TouchDispatcher> self = weak_from_this();
    for (const auto& r : recognizers) {
        r->setDispatcher(self);
        const bool known = std::any_of(known_.begin(), known_.end(), [&](const auto& w) { return w.lock() == r; });
        if (!known) known_.push_back(r);
    }
    touch->setRecognizers(std::move(recognizers));
}

void TouchDispatcher::sendEvent(const Event& event) {
    const auto keep = shared_from_this();
    std::vector<std::shared_ptr<TouchState>> changed;
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() == TouchPhase::Stationary) continue;
        auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->touch == touch; });
        std::shared_ptr<TouchState> state;
        if (it == states_.end()) {
            if (touch->phase() != TouchPhase::Began) continue;  // unknown touch
            state = std::make_shared<TouchState>();
            state->touch = touch;
            states_.push_back(state);
            touchBegan(*state);
        } else {
            state = *it;
        }
        if (state->ignored) {
            // Marking it over lets settle() drop the state; until then it stays known, so later
            // events for it are not taken as unknown.
            if (isOver(touch->phase())) state->over = true;
            continue;
        }
        changed.push_back(state);
    }

    // Recognisers first, touches grouped per recogniser and phase.
    std::vector<std::shared_ptr<GestureRecognizer>> order;
    for (const auto& state : changed) {
        for (const auto& r : state->touch->gestureRecognizers()) {
            if (std::find(order.begin(), order.end(), r) == order.end()) order.push_back(r);
        }
    }
    // Each recogniser gets at most one call per phase, with all its touches in that phase. If two
    // fingers move while a third lifts, it gets Moved with two touches, then Ended with one.
    for (const auto& r : order) {
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled}) {
            TouchSet set;
            for (const auto& state : changed) {
                const auto& rs = state->touch->gestureRecognizers();
                if (state->touch->phase() == phase && std::find(rs.begin(), rs.end(), r) != rs.end()) {
                    set.push_back(state->touch);
                }
            }
            if (!set.empty()) r->deliverTouches(phase, set, event);
        }
    }

    // Then the views.
    deliverOwedCancels();
    for (const auto& state : changed) handleView(*state, state->touch->phase(), event);

    // Done only after recognisers and views have had the last phase: isPrevented() passes over
    // touches marked over.
    for (const auto& state : changed) {
        if (!isOver(state->touch->phase())) continue;
        state->over = true;
        for (const auto& r : state->touch->gestureRecognizers()) r->forgetTouch(*state->touch);
    }
    settle();
}

// Only an enabled recogniser that is still Possible holds a touch back. Moved never starts a delay
// itself.
bool TouchDispatcher::delays(const TouchState& state, TouchPhase phase) const {
    for (const auto& r : state.touch->gestureRecognizers()) {
        if (!r->isEnabled() || r->state() != GestureRecognizerState::Possible) continue;
        if (phase == TouchPhase::Began && r->delaysTouchesBegan()) return true;
        if (phase == TouchPhase::Ended && r->delaysTouchesEnded()) return true;
    }
    return false;
}

void TouchDispatcher::handleView(TouchState& state, TouchPhase phase, const Event& event) {
    if (state.viewCancelled || state.viewIgnored) return;
    if (phase == TouchPhase::Cancelled) {
        state.queue.clear();
        // A view that never got Began hears nothing of the cancel; its held phases are just
        // dropped.
        if (state.beganDelivered && !state.finishedForView) deliverToView(state, TouchPhase::Cancelled, event);
        state.finishedForView = true;
        return;
    }
    // Once one phase is held, later ones queue behind it so that the view gets them in order. With
    // Began held, a following Moved waits too, though delays() is false for it.
    if (!state.queue.empty() || delays(state, phase)) {
        state.queue.push_back({phase, event});
        return;
    }
    deliverToView(state, phase, event);
}

void TouchDispatcher::deliverToView(TouchState& state, TouchPhase phase, const Event& event) {
    const auto view = state.touch->view();
    if (!view || state.finishedForView) return;
    const TouchPhase actual = state.touch->phase();
    // A held phase can arrive late, such as Began when the finger has already lifted. The touch
    // shows the phase being delivered during the call and gets its real one back afterwards.
    state.touch->setPhase(phase);
    const TouchSet touches{state.touch};
    switch (phase) {
        case TouchPhase::Began:
            state.beganDelivered = true;
            view->touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
            if (state.beganDelivered) view->touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            // Set before the call, so a handler that re-enters the dispatcher cannot cause a
            // second ending.
            state.finishedForView = true;
            if (state.beganDelivered) view->touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            state.finishedForView = true;
            if (state.beganDelivered) view->touchesCancelled(touches, event);
            break;
        case TouchPhase::Stationary:
            break;
    }
    state.touch->setPhase(actual);
}

void TouchDispatcher::flush(TouchState& state) {
    while (!state.queue.empty() && !state.viewCancelled) {
        // Asked again for each entry: Began and Moved may go out while Ended stays held by another
        // recogniser.
        if (delays(state, state.queue.front().phase)) return;
        // Taken off the queue before delivery, so a nested flush cannot deliver it twice.
        Delayed next = std::move(state.queue.front());
        state.queue.erase(state.queue.begin());
        deliverToView(state, next.phase, next.event);
    }
}

// Only marks the touch; the view gets its cancel from deliverOwedCancels(). One is owed only if
// the view has had Began and no ending yet.
void TouchDispatcher::cancelViewTouches(TouchState& state) {
    if (state.viewCancelled) return;
    state.queue.clear();
    state.viewCancelled = true;
    state.cancelOwed = state.beganDelivered && !state.finishedForView;
}

void TouchDispatcher::deliverOwedCancels() {
    const auto keep = shared_from_this();
    for (const auto& state : std::vector(states_)) {
        if (!state->cancelOwed) continue;
        // Cleared first, so that a nested call does not send the cancel again.
        state->cancelOwed = false;
        Event event(state->touch->timestamp(), {state->touch});
        deliverToView(*state, TouchPhase::Cancelled, event);
    }
}

// Settles the touches this recogniser shares with others: their views lose them if it cancels
// touches, and rivals that are still Possible fail unless both may run together.
void TouchDispatcher::recognizerRecognized(GestureRecognizer& recognizer) {
    const auto keep = shared_from_this();
    for (const auto& state : std::vector(states_)) {
        const auto& rs = state->touch->gestureRecognizers();
        const bool involved = std::any_of(rs.begin(), rs.end(), [&](const auto& r) { return r.get() == &recognizer; });
        if (!involved) continue;
        if (recognizer.cancelsTouchesInView()) {
            cancelViewTouches(*state);
        }
        // Others on the same touches that cannot run with this one fail.
        for (const auto& other : std::vector(rs)) {
            if (other.get() == &recognizer || other->state() != GestureRecognizerState::Possible) continue;
            // Rivals with neither a gesture under way nor a recognition pending have nothing to
            // fail.
            if (!other->isInGesture() && !other->hasPendingRecognition()) continue;
            if (simultaneous(recognizer, *other)) continue;
            // Both sides must agree: one may prevent and the other may be prevented.
            if (recognizer.canPreventGestureRecognizer(*other) &&
                other->canBePreventedByGestureRecognizer(recognizer)) {
                other->fail();
            }
        }
        // Touches that stay with the view may have been held by this recogniser or by a rival that
        // just failed.
        if (!recognizer.cancelsTouchesInView()) flush(*state);
    }
    notifyDependents(recognizer);
}

void TouchDispatcher::recognizerFailed(GestureRecognizer& recognizer) {
    const auto keep = shared_from_this();
    // Comes before the flush: a dependent that recognises during this call can still cancel held
    // touches before the view sees them.
    notifyDependents(recognizer);
    for (const auto& state : std::vector(states_)) {
        const auto& rs = state->touch->gestureRecognizers();
        if (std::any_of(rs.begin(), rs.end(), [&](const auto& r) { return r.get() == &recognizer; })) flush(*state);
    }
}

void TouchDispatcher::notifyDependents(GestureRecognizer& changed) {
    for (const auto& r : knownRecognizers()) {
        if (r.get() == &changed) continue;
        const auto& reqs = r->failureRequirements();
        if (std::any_of(reqs.begin(), reqs.end(), [&](const auto& w) { return w.lock().get() == &changed; })) {
            r->requirementChanged();
        }
    }
}

// Asks the reverse of recognizerRecognized(): whether a recogniser already active on a shared
// touch that is not over rules this one out.
bool TouchDispatcher::isPrevented(const GestureRecognizer& recognizer) const {
    for (const auto& state : states_) {
        if (state->over) continue;
        const auto& rs = state->touch->gestureRecognizers();
        if (std::none_of(rs.begin(), rs.end(), [&](const auto& r) { return r.get() == &recognizer; })) continue;
        for (const auto& other : rs) {
            if (other.get() == &recognizer || !other->isActive()) continue;
            auto& a = const_cast<GestureRecognizer&>(recognizer);
            if (simultaneous(a, *other)) continue;
            if (other->canPreventGestureRecognizer(recognizer) &&
                recognizer.canBePreventedByGestureRecognizer(*other)) {
                return true;
            }
        }
    }
    return false;
}

// Detaches the recogniser from every touch, then flushes, since it may have been the last one
// holding phases back.
void TouchDispatcher::forgetRecognizer(GestureRecognizer& recognizer) {
    const auto keep = shared_from_this();
    for (const auto& state : std::vector(states_)) {
        recognizer.forgetTouch(*state->touch);
        state->touch->removeRecognizer(&recognizer);
        flush(*state);
    }
    notifyDependents(recognizer);
}

void TouchDispatcher::settle() {
    const auto keep = shared_from_this();
    // Resets come first, because the next step drops recognisers that are back to Possible and
    // outside a gesture.
    for (const auto& r : knownRecognizers()) r->resetIfFinished();
    std::erase_if(known_, [](const auto& w) {
        const auto r = w.lock();
        return !r || (r->state() == GestureRecognizerState::Possible && !r->isInGesture());
    });
    std::erase_if(states_, [](const auto& s) {
        // A lifted touch stays while its view is still due something. If a recogniser holds back
        // Ended, the state lives on until the queue is flushed or cleared.
        const bool done = s->over && s->queue.empty() && !s->cancelOwed;
        if (done) s->touch->finish();
        return done;
    });
}

}  // namespace ui
