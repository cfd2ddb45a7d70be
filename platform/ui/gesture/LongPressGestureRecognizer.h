#pragma once

#include "platform/ui/gesture/GestureRecognizer.h"

namespace ui {

// Recognises fingers held still: Began once `minimumPressDuration` has passed on the clock
// with the fingers down and within `allowableMovement` points of where they went down
// (failing otherwise); then Changed on each move and Ended on lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<LongPressGestureRecognizer> create();
    static std::shared_ptr<LongPressGestureRecognizer> create(std::weak_ptr<const void> owner, Action action);
    const char* className() const override { return "UILongPressGestureRecognizer"; }

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds < 0 ? 0 : seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    LongPressGestureRecognizer() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void timerFired();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    gfx::Point start_;
    gfx::Point last_;
    bool timing_ = false;
};

}  // namespace ui
