/*
 * Runs the state machine shared by gesture recognisers. The dispatcher feeds touches through
 * deliverTouches() to the subclass hooks, which ask for a new state with setState(). Leaving
 * Possible goes through tryRecognize(), which may enter the state, fail, or park the target in
 * pending_ until the required recognisers have decided and requirementChanged() tries again. Later
 * moves of an active gesture only store the state and run the actions. doReset() brings the
 * recogniser back to Possible for the next gesture.
 */
#include "platform/ui/gesture/GestureRecognizer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/TouchDispatcher.h"

#include <algorithm>

namespace ui {

// schedule() posts its tasks with `this` as the owner, which is the key used here to drop them.
GestureRecognizer::~GestureRecognizer() { fnd::RunLoop::main().cancelAll(this); }

void GestureRecognizer::initWithTarget(std::weak_ptr<const void> owner, Action action) {
    addTarget(std::move(owner), std::move(action));
}

void GestureRecognizer::addTarget(std::weak_ptr<const void> owner, Action action) {
    if (!action) return;
    targets_.push_back({std::move(owner), true, std::move(action)});
}

void GestureRecognizer::addTarget(Action action) {
    if (!action) return;
    targets_.push_back({{}, false, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* owner) {
    if (!owner) {
        targets_.clear();
        return;
    }
    // An expired owner locks to null and matches nothing here, so its entry stays in the list and
    // sendActions() skips it.
    std::erase_if(targets_, [&](const Target& t) { return t.hasOwner && t.owner.lock().get() == owner; });
}

// Iterates over a copy because an action may add or remove targets. `self` keeps the recogniser
// alive through the loop, and the locked owner lives at least until its own action returns.
void GestureRecognizer::sendActions() {
    const auto self = shared_from_this();
    const auto targets = targets_;
    for (const auto& t : targets) {
        if (t.hasOwner) {
            const auto owner = t.owner.lock();
            if (!owner) continue;
            t.action(*this);
        } else {
            t.action(*this);
        }
    }
}

// ---- View link ----

void GestureRecognizer::attachToView(const std::shared_ptr<View>& view) { view_ = view; }

void GestureRecognizer::detachFromView() {
    cancelGesture();
    view_.reset();
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (!enabled) cancelGesture();
    enabled_ = enabled;
}

// An active gesture ends as Cancelled and runs its actions; one still Possible fails silently.
// Either way the dispatcher is told to forget the recogniser and the tracked touches are dropped
// before the reset, so it can start anew even with fingers still down.
void GestureRecognizer::cancelGesture() {
    const auto self = weak_from_this().lock();
    if (!self) return;  // being destroyed
    if (isActive()) {
        enterState(State::Cancelled);
        sendActions();
    } else if (state_ == State::Possible && inGesture_) {
        enterState(State::Failed);
        pending_.reset();
        if (auto d = dispatcher()) d->recognizerFailed(*this);
    }
    if (auto d = dispatcher()) d->forgetRecognizer(*this);
    touches_.clear();
    if (inGesture_ || state_ != State::Possible) doReset();
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    // A recogniser waiting for itself could never be released from pending_.
    if (!other || other.get() == this) return;
    requirements_.push_back(other);
}

// ---- Touches ----

bool GestureRecognizer::tracksTouch(const Touch& touch) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const auto& t) { return t.get() == &touch; });
}

bool GestureRecognizer::shouldReceiveTouch(Touch& touch) {
    if (!enabled_) return false;
    if (state_ == State::Failed || state_ == State::Cancelled || state_ == State::Ended) return false;
    // A recognition on hold has already settled on its target state, so new touches must not alter
    // it. The delegate is asked last, only when the recogniser could take the touch.
    if (pending_) return false;
    if (auto d = delegate()) return d->gestureRecognizerShouldReceiveTouch(*this, touch);
    return true;
}

// Touches join touches_ on Began but are not removed here on Ended, so a subclass still counts the
// lifted finger while touchesEnded() runs. The centroid is updated before the hook, so the hook
// reads current positions.
void GestureRecognizer::deliverTouches(TouchPhase phase, const TouchSet& touches, const Event& event) {
    if (!enabled_ || pending_) return;
    if (state_ != State::Possible && state_ != State::Began && state_ != State::Changed) return;
    const auto self = shared_from_this();
    if (phase == TouchPhase::Began) {
        inGesture_ = true;
        for (const auto& t : touches) {
            if (!tracksTouch(*t)) touches_.push_back(t);
        }
    }
    updateCentroid();
    switch (phase) {
        case TouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void GestureRecognizer::forgetTouch(const Touch& touch) {
    // Must come before the erase: when the last touch goes, its position stays in lastCentroid_
    // for later locationInView() calls.
    updateCentroid();
    std::erase_if(touches_, [&](const auto& t) { return t.get() == &touch; });
}

void GestureRecognizer::ignoreTouch(const std::shared_ptr<Touch>& touch) {
    if (!touch) return;
    forgetTouch(*touch);
    touch->removeRecognizer(this);
}

void GestureRecognizer::updateCentroid() {
    if (touches_.empty()) return;
    gfx::Point sum;
    for (const auto& t : touches_) {
        sum.x += t->locationInWindow().x;
        sum.y += t->locationInWindow().y;
    }
    const double n = static_cast<double>(touches_.size());
    lastCentroid_ = {sum.x / n, sum.y / n};
}

gfx::Point GestureRecognizer::locationInView(ViewRef view) const {
    gfx::Point p = lastCentroid_;
    if (!touches_.empty()) {
        gfx::Point sum;
        for (const auto& t : touches_) {
            sum.x += t->locationInWindow().x;
            sum.y += t->locationInWindow().y;
        }
        const double n = static_cast<double>(touches_.size());
        p = {sum.x / n, sum.y / n};
    }
    // `p` is in window coordinates, which is also what a null view returns.
    return view ? view.get()->convertPointFromView(p, nullptr) : p;
}

gfx::Point GestureRecognizer::locationOfTouch(std::size_t index, ViewRef view) const {
    if (index >= touches_.size()) return locationInView(view);
    return touches_[index]->locationInView(view);
}

// ---- State ----

bool GestureRecognizer::countsAsFailed() const {
    if (!enabled_ || state_ == State::Failed) return true;
    // A required recogniser that received no touch in this gesture must not block the ones waiting
    // for it.
    return state_ == State::Possible && !inGesture_;
}

bool GestureRecognizer::countsAsRecognized() const {
    return state_ == State::Began || state_ == State::Changed || state_ == State::Ended || state_ == State::Cancelled;
}

// A destroyed requirement counts as failed. Callers look at `anyRecognized` first, since one
// recognised requirement settles the matter even while others are undecided.
bool GestureRecognizer::requirementsFailed(bool& anyRecognized) const {
    anyRecognized = false;
    bool allFailed = true;
    for (const auto& weak : requirements_) {
        const auto other = weak.lock();
        if (!other || other->countsAsFailed()) continue;
        if (other->countsAsRecognized()) {
            anyRecognized = true;
        } else {
            allFailed = false;
        }
    }
    return allFailed;
}

// Repeating a state does nothing, except Changed, which runs the actions on each update. From
// Possible, Cancelled is treated as a failure, so no actions run, and Changed is ignored. Ended,
// Cancelled and Failed cannot be left through here, only through a reset.
void GestureRecognizer::setState(State state) {
    if (state == state_ && state != State::Changed) return;
    const auto self = shared_from_this();
    if (state_ == State::Possible) {
        if (state == State::Began || state == State::Ended) {
            tryRecognize(state);
        } else if (state == State::Failed || state == State::Cancelled) {
            fail();
        }
        return;
    }
    if (isActive() && (state == State::Changed || state == State::Ended || state == State::Cancelled)) {
        enterState(state);
        sendActions();
    }
}

bool GestureRecognizer::tryRecognize(State target) {
    bool anyRecognized = false;
    const bool allFailed = requirementsFailed(anyRecognized);
    if (anyRecognized) {
        fail();
        return false;
    }
    if (!allFailed) {
        pending_ = target;
        return false;
    }
    pending_.reset();
    // The views the touches hit, and this recogniser's own view, may refuse.
    std::vector<std::shared_ptr<View>> askers;
    // Views are gathered as shared pointers first, so they survive whatever the callbacks do, and
    // each view is asked once even if several touches hit it.
    for (const auto& t : touches_) {
        if (auto v = t->view()) askers.push_back(v);
    }
    if (auto v = view()) askers.push_back(v);
    std::vector<View*> asked;
    for (const auto& v : askers) {
        if (std::find(asked.begin(), asked.end(), v.get()) != asked.end()) continue;
        asked.push_back(v.get());
        if (!v->gestureRecognizerShouldBegin(*this)) {
            fail();
            return false;
        }
    }
    if (auto d = delegate()) {
        if (!d->gestureRecognizerShouldBegin(*this)) {
            fail();
            return false;
        }
    }
    const auto disp = dispatcher();
    if (disp && disp->isPrevented(*this)) {
        fail();
        return false;
    }
    // The state is set before the dispatcher hears of it, so whoever it consults sees this
    // recogniser as recognised. Actions run next, and only then the cancels still owed and the
    // settling.
    enterState(target);
    if (disp) disp->recognizerRecognized(*this);
    sendActions();
    if (disp) {
        disp->deliverOwedCancels();
        disp->settle();
    }
    return true;
}

void GestureRecognizer::requirementChanged() {
    if (state_ != State::Possible || !inGesture_) return;
    bool anyRecognized = false;
    const bool allFailed = requirementsFailed(anyRecognized);
    if (anyRecognized) {
        fail();
    } else if (allFailed && pending_) {
        // The target is passed by value, so tryRecognize() can clear pending_ and still use it.
        tryRecognize(*pending_);
    }
}

// Failed is entered before the dispatcher is told, so a nested call returns at the first check.
// `self` keeps the object alive through those calls.
void GestureRecognizer::fail() {
    if (state_ != State::Possible) return;
    const auto self = weak_from_this().lock();
    pending_.reset();
    enterState(State::Failed);
    if (auto d = dispatcher()) {
        d->recognizerFailed(*this);
        d->settle();
    }
}

void GestureRecognizer::enterState(State state) { state_ = state; }

// A finished recogniser keeps its state until its last touch is gone, and shouldReceiveTouch()
// turns new fingers away until then. One still Possible is left alone.
void GestureRecognizer::resetIfFinished() {
    if (!touches_.empty() || pending_) return;
    if (state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed) doReset();
}

void GestureRecognizer::doReset() {
    cancelScheduled();
    reset();
    state_ = State::Possible;
    pending_.reset();
    inGesture_ = false;
}

// Locking the weak pointer keeps the recogniser alive while the task runs, so tasks may capture a
// raw `this`.
void GestureRecognizer::schedule(double delay, std::function<void()> task) {
    const std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    scheduled_.push_back(fnd::RunLoop::main().postAfter(
        delay,
        [weak, task = std::move(task)] {
            if (auto self = weak.lock()) task();
        },
        this));
}

void GestureRecognizer::cancelScheduled() {
    for (const auto id : scheduled_) fnd::RunLoop::main().cancel(id);
    scheduled_.clear();
}

}  // namespace ui
