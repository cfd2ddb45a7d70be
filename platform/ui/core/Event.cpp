/*
 * Picks out of an event's touches those that belong to a view, a window or a gesture recognizer,
 * keeping their order; no match gives an empty set.
 */
#include "platform/ui/core/Event.h"

#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"

namespace ui {

TouchSet Event::touchesForView(ViewRef view) const {
    TouchSet result;
    for (const auto& touch : touches_) {
        if (touch->view().get() == view.get()) result.push_back(touch);
    }
    return result;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet result;
    for (const auto& touch : touches_) {
        // Compared by identity, so a null window selects the touches that have no window.
        if (touch->window().get() == window) result.push_back(touch);
    }
    return result;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer& recognizer) const {
    TouchSet result;
    for (const auto& touch : touches_) {
        if (recognizer.tracksTouch(*touch)) result.push_back(touch);
    }
    return result;
}

}  // namespace ui
