#pragma once

#include "platform/ui/core/Touch.h"

namespace ui {

enum class EventType { Touches = 0, Motion = 1, RemoteControl = 2 };

// A touch event: every touch of the window at one moment, each with its phase (touches that
// did not change are Stationary).
class Event {
public:
    Event() = default;
    Event(double timestamp, TouchSet touches) : timestamp_(timestamp), touches_(std::move(touches)) {}

    EventType type() const { return EventType::Touches; }
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return touches_; }
    // The touches whose view is `view`.
    TouchSet touchesForView(ViewRef view) const;
    TouchSet touchesForWindow(const Window* window) const;
    // The touches that `recognizer` receives.
    TouchSet touchesForGestureRecognizer(const GestureRecognizer& recognizer) const;

private:
    double timestamp_ = 0;
    TouchSet touches_;
};

}  // namespace ui
