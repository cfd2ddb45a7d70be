/*
 * Forwards touches nobody handles and tracks the process-wide first responder. Each default touch
 * handler hands the same touches and event to nextResponder(), so they climb until an override
 * keeps them or the chain ends. The first responder sits in one weak slot: it is not kept alive by
 * it, and once destroyed it reads as null.
 */
#include "platform/ui/core/Responder.h"

namespace ui {

namespace {

std::weak_ptr<Responder>& firstResponderSlot() {
    static std::weak_ptr<Responder> slot;
    return slot;
}

}  // namespace

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto current = firstResponderSlot().lock();
    if (current.get() == this) return true;
    // Both answers must be yes before the slot is written, so a refusal keeps the newcomer out.
    if (current && (!current->canResignFirstResponder() || !current->resignFirstResponder())) return false;
    firstResponderSlot() = weak_from_this();
    return true;
}

bool Responder::resignFirstResponder() {
    // Only the holder clears the slot; a late resign by another responder leaves the current one
    // in place.
    if (firstResponderSlot().lock().get() == this) firstResponderSlot().reset();
    return true;
}

bool Responder::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

std::shared_ptr<Responder> Responder::currentFirstResponder() { return firstResponderSlot().lock(); }

void Responder::resetForTesting() { firstResponderSlot().reset(); }

}  // namespace ui
