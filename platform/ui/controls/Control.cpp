/*
 * Turns touch callbacks into highlight changes, tracking hook calls and control events, and runs
 * the actions registered for those events. The three state flags feed state(), and a real change
 * in one calls stateDidChange() and asks for a redraw. Registered actions sit in one list with an
 * id, an event mask and, for some, a weakly held owner; the addTarget forms funnel into add().
 * touchesBegan remembers one touch, and the later callbacks do nothing unless that same touch is
 * in their set, until an end or a cancel clears it.
 */
#include "platform/ui/controls/Control.h"

#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>

namespace ui {

void Control::initWithFrame(const gfx::Rect& frame) { View::initWithFrame(frame); }

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    // touchesMoved calls this on every move of the tracked touch, so the early return keeps a
    // steady finger position from causing repeated notifications and redraws.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
    setNeedsDisplay();
}

ControlState Control::state() const {
    ControlState s = ControlStates::Normal;
    if (highlighted_) s |= ControlStates::Highlighted;
    if (!enabled_) s |= ControlStates::Disabled;
    if (selected_) s |= ControlStates::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

// ---- Target-action ----

Control::ActionId Control::add(std::weak_ptr<const void> owner, bool hasOwner, Action action, ControlEvents events) {
    // 0 tells the caller that nothing was registered. Real ids start at 1, so passing 0 to
    // removeAction matches no entry.
    if (!action || events == 0) return 0;
    const ActionId id = nextId_++;
    targets_.push_back(Target{id, std::move(owner), hasOwner, std::move(action), events});
    return id;
}

Control::ActionId Control::addTarget(std::weak_ptr<const void> owner, Action action, ControlEvents events) {
    return add(std::move(owner), true, std::move(action), events);
}

Control::ActionId Control::addTarget(std::weak_ptr<const void> owner, std::function<void(Control&)> action,
                                     ControlEvents events) {
    // The check must come before the wrapping: the lambda itself is never empty, so add() would
    // accept it and the empty function inside would throw when called.
    if (!action) return 0;
    return add(std::move(owner), true, [a = std::move(action)](Control& c, const Event*) { a(c); }, events);
}

Control::ActionId Control::addTarget(std::weak_ptr<const void> owner, std::function<void()> action,
                                     ControlEvents events) {
    if (!action) return 0;
    return add(std::move(owner), true, [a = std::move(action)](Control&, const Event*) { a(); }, events);
}

Control::ActionId Control::addTarget(Action action, ControlEvents events) {
    return add({}, false, std::move(action), events);
}

Control::ActionId Control::addTarget(std::function<void(Control&)> action, ControlEvents events) {
    if (!action) return 0;
    return add({}, false, [a = std::move(action)](Control& c, const Event*) { a(c); }, events);
}

Control::ActionId Control::addTarget(std::function<void()> action, ControlEvents events) {
    if (!action) return 0;
    return add({}, false, [a = std::move(action)](Control&, const Event*) { a(); }, events);
}

// Strips event bits rather than whole entries. An action added for TouchDown | TouchUpInside stays
// registered for TouchUpInside after TouchDown is removed, and is erased once no bit is left.
void Control::removeTarget(const void* owner, ControlEvents events) {
    for (auto& t : targets_) {
        // An expired owner locks to null and so cannot match a non-null `owner`; a null `owner`
        // also matches the actions that were added without one.
        const bool ownerMatches = !owner || (t.hasOwner && t.owner.lock().get() == owner);
        if (ownerMatches) t.events &= ~events;
    }
    std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

void Control::removeAction(ActionId id) {
    std::erase_if(targets_, [id](const Target& t) { return t.id == id; });
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = 0;
    for (const auto& t : targets_) {
        // Entries with a dead owner stay in the list until they are removed, so they have to be
        // filtered out here and in actionCount().
        if (!t.hasOwner || !t.owner.expired()) all |= t.events;
    }
    return all;
}

bool Control::hasActionsForControlEvents(ControlEvents events) const { return (allControlEvents() & events) != 0; }

std::size_t Control::actionCount() const {
    return static_cast<std::size_t>(std::count_if(targets_.begin(), targets_.end(), [](const Target& t) {
        return !t.hasOwner || !t.owner.expired();
    }));
}

void Control::sendActionsForControlEvents(ControlEvents events) { sendActionsForControlEvents(events, nullptr); }

void Control::sendActionsForControlEvents(ControlEvents events, const Event* event) {
    // An action may remove actions, or drop the last reference to this control.
    const auto keepAlive = weak_from_this().lock();
    // Ids are collected first because an action may add or remove entries, which would invalidate
    // iterators into targets_. Actions added during the send wait for the next one.
    std::vector<ActionId> due;
    for (const auto& t : targets_) {
        // An entry is queued once however many bits match, so an action for TouchDown |
        // TouchDownRepeat runs once on a second tap.
        if (t.events & events) due.push_back(t.id);
    }
    for (const ActionId id : due) {
        const auto it = std::find_if(targets_.begin(), targets_.end(), [id](const Target& t) { return t.id == id; });
        // Looked up again because an earlier action in this send may have removed this one or
        // stripped its events.
        if (it == targets_.end() || !(it->events & events)) continue;
        // Declared outside the block so that the owner stays alive until its action has returned.
        std::shared_ptr<const void> owner;
        if (it->hasOwner) {
            owner = it->owner.lock();
            if (!owner) continue;
        }
        const Action action = it->action;  // the list may change while it runs
        action(*this, event);
    }
}

// ---- Tracking ----

bool Control::beginTrackingWithTouch(Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

bool Control::isInsideForTracking(gfx::Point point) const {
    // A negative inset grows the rectangle: bounds of 100 x 40 at the origin accept x from -70 to
    // 170 and y from -70 to 110.
    return bounds().insetBy(-kTouchInsideMargin, -kTouchInsideMargin).contains(point);
}

std::shared_ptr<Touch> Control::trackedTouch(const TouchSet& touches) const {
    const auto current = touch_.lock();
    if (!current) return nullptr;
    for (const auto& t : touches) {
        if (t == current) return t;
    }
    return nullptr;
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    // One touch is followed at a time; a second finger is ignored while the first is remembered.
    // The empty check also protects front() below.
    if (!enabled_ || touches.empty() || touch_.lock()) return;
    const auto keepAlive = weak_from_this().lock();
    const auto touch = touches.front();
    touch_ = touch;
    touchInside_ = true;
    setHighlighted(true);
    // A false answer only silences the later tracking hooks. Highlighting and control events go
    // on, because they depend on touch_ and not on tracking_.
    tracking_ = beginTrackingWithTouch(*touch, &event);
    ControlEvents events = ControlEvent::TouchDown;
    if (touch->tapCount() > 1) events |= ControlEvent::TouchDownRepeat;
    sendActionsForControlEvents(events, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    const auto touch = trackedTouch(touches);
    if (!touch) return;
    const auto keepAlive = weak_from_this().lock();
    const bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking(touch->locationInView(this));
    if (tracking_) tracking_ = continueTrackingWithTouch(*touch, &event);
    setHighlighted(touchInside_);
    // The crossing event goes out before the drag event of the same move, so a finger sliding out
    // sends TouchDragExit and then TouchDragOutside.
    if (wasInside != touchInside_) {
        sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit, &event);
    }
    sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    const auto touch = trackedTouch(touches);
    if (!touch) return;
    // Hooks and actions may release this control, yet touchInside_ is still written after the
    // actions have run.
    const auto keepAlive = weak_from_this().lock();
    touchInside_ = isInsideForTracking(touch->locationInView(this));
    setHighlighted(false);
    if (tracking_) endTrackingWithTouch(touch.get(), &event);
    tracking_ = false;
    // Cleared before the send, so an action already sees the control as no longer tracking, while
    // isTouchInside() still gives the final answer.
    touch_.reset();
    sendActionsForControlEvents(touchInside_ ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside, &event);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    const auto touch = trackedTouch(touches);
    if (!touch) return;
    const auto keepAlive = weak_from_this().lock();
    setHighlighted(false);
    if (tracking_) cancelTrackingWithEvent(&event);
    tracking_ = false;
    touch_.reset();
    touchInside_ = false;
    sendActionsForControlEvents(ControlEvent::TouchCancel, &event);
}

// A recogniser attached to this control itself gives false, so a control's own tap is not mistaken
// for an ancestor's.
bool Control::isAncestorSingleTap(const GestureRecognizer& recognizer) const {
    const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    if (!tap || tap->numberOfTapsRequired() != 1 || tap->numberOfTouchesRequired() != 1) return false;
    return recognizer.view().get() != this;
}

}  // namespace ui
