#pragma once

#include "platform/ui/core/Event.h"
#include "platform/ui/core/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class Window;

// A window's touch delivery: recognisers first, then views, with the delays and
// cancellations that recognisers ask for, the exclusivity between recognisers and the
// exclusive-touch and multiple-touch rules of views (platform/ui/README.md, "Touch and
// gesture delivery").
class TouchDispatcher : public std::enable_shared_from_this<TouchDispatcher> {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void sendEvent(const Event& event);

    // From recognisers.
    void recognizerRecognized(GestureRecognizer& recognizer);
    void recognizerFailed(GestureRecognizer& recognizer);
    // True when an active recogniser sharing touches with `recognizer` prevents it.
    bool isPrevented(const GestureRecognizer& recognizer) const;
    // The recogniser leaves every touch (removed from its view, disabled).
    void forgetRecognizer(GestureRecognizer& recognizer);
    // Resets finished recognisers and drops finished touches.
    void settle();
    // Sends the touches-cancelled that recognitions owe to views (after the actions ran).
    void deliverOwedCancels();
    // Lets go of every touch and recogniser link (the window is going away).
    void shutdown();

private:
    struct Delayed {
        TouchPhase phase;
        Event event;
    };
    struct TouchState {
        std::shared_ptr<Touch> touch;
        bool ignored = false;      // exclusive touch: delivered to nothing
        bool viewIgnored = false;  // multiple touch off: not delivered to the view
        bool viewCancelled = false;
        bool cancelOwed = false;
        bool beganDelivered = false;
        bool finishedForView = false;
        bool over = false;  // ended or cancelled
        std::vector<Delayed> queue;
    };

    void touchBegan(TouchState& state);
    void deliverToView(TouchState& state, TouchPhase phase, const Event& event);
    void handleView(TouchState& state, TouchPhase phase, const Event& event);
    bool delays(const TouchState& state, TouchPhase phase) const;
    void flush(TouchState& state);
    void cancelViewTouches(TouchState& state);
    void notifyDependents(GestureRecognizer& changed);
    std::vector<std::shared_ptr<GestureRecognizer>> knownRecognizers();
    static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);

    std::vector<std::shared_ptr<TouchState>> states_;
    std::vector<std::weak_ptr<GestureRecognizer>> known_;
};

}  // namespace ui
