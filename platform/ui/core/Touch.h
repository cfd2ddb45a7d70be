#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/core/ViewTypes.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// One finger on the screen, from touch-down to lift (or cancel). The same object is handed
// out for every phase of its sequence. Locations are kept in window coordinates and converted
// on request; timestamps are the clock's uptime (fnd::Clock::current().uptime()).
class Touch {
public:
    Touch(std::shared_ptr<Window> window, std::shared_ptr<View> view, gfx::Point windowLocation, double timestamp,
          int tapCount);

    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    // The view hit at touch-down; it keeps the touch for the whole sequence (held weakly).
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    // The location in `view`'s coordinates; window coordinates for nullptr.
    gfx::Point locationInView(ViewRef view) const;
    gfx::Point previousLocationInView(ViewRef view) const;
    gfx::Point locationInWindow() const { return location_; }

    // The recognisers that receive this touch: those of the hit view and its ancestors,
    // nearest first, that wanted it at touch-down.
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Updates made by the window while delivering (not for other callers).
    void update(TouchPhase phase, gfx::Point windowLocation, double timestamp);
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> recognizers);
    void removeRecognizer(const GestureRecognizer* recognizer);
    // Drops the view and recognisers once the sequence is over (breaks reference cycles).
    void finish();

private:
    std::weak_ptr<Window> window_;
    std::weak_ptr<View> view_;
    gfx::Point location_;
    gfx::Point previous_;
    double timestamp_ = 0;
    int tapCount_ = 1;
    TouchPhase phase_ = TouchPhase::Began;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

}  // namespace ui
