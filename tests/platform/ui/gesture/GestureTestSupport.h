/*
 * Gives the gesture tests a stage: a window, a view filling it and one log that both the view's
 * touch calls and the attached recognizers' actions write to. Entries appear in call order, so a
 * test can compare the vector with an expected sequence.
 */
#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/GestureRecognizer.h"

#include <string>
#include <vector>

namespace gesturetest {

// The words become part of the log entries that tests compare, so changing one breaks their
// expectations. With no default case, a compiler can warn when a state is added.
inline const char* stateName(ui::GestureRecognizerState s) {
    switch (s) {
        case ui::GestureRecognizerState::Possible:
            return "possible";
        case ui::GestureRecognizerState::Began:
            return "began";
        case ui::GestureRecognizerState::Changed:
            return "changed";
        case ui::GestureRecognizerState::Ended:
            return "ended";
        case ui::GestureRecognizerState::Cancelled:
            return "cancelled";
        case ui::GestureRecognizerState::Failed:
            return "failed";
    }
    return "?";
}

// A view that logs the touch calls it receives into a shared log.
class LoggingView : public ui::View {
public:
    // Not owned, and used without a null check: set it before the first touch arrives.
    std::vector<std::string>* log = nullptr;
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { log->push_back("view.began"); }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override { log->push_back("view.moved"); }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { log->push_back("view.ended"); }
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { log->push_back("view.cancelled"); }
};

// A window of 300 x 300 holding one logging view that fills it.
struct Stage {
    // The view and the actions point back at this object, so a Stage must stay where it was made
    // and not be copied.
    std::vector<std::string> log;
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 300, 300});
    std::shared_ptr<LoggingView> view = ui::View::make<LoggingView>({0, 0, 300, 300});

    Stage() {
        view->log = &log;
        window->addSubview(view);
    }

    // Adds `recognizer` to the view with an action logging "<name>.<state>".
    void attach(const std::shared_ptr<ui::GestureRecognizer>& recognizer, const std::string& name) {
        // The name is copied into the action, which outlives this call; the state is read when the
        // action runs.
        recognizer->addTarget(
            [this, name](ui::GestureRecognizer& r) { log.push_back(name + "." + stateName(r.state())); });
        view->addGestureRecognizer(recognizer);
    }
};

}  // namespace gesturetest
