#pragma once

#include "platform/ui/gesture/GestureRecognizer.h"

namespace ui {

// Recognises two fingers moving apart or together: Began once their distance changed by more
// than 4 points, Changed on each move, Ended when a finger lifts. scale() is the current
// distance over the distance at the start (or since setScale); velocity in scale per second.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PinchGestureRecognizer> create();
    static std::shared_ptr<PinchGestureRecognizer> create(std::weak_ptr<const void> owner, Action action);
    const char* className() const override { return "UIPinchGestureRecognizer"; }

    double scale() const { return scale_; }
    void setScale(double scale);
    double velocity() const { return velocity_; }

    static constexpr double kHysteresis = 4;

protected:
    PinchGestureRecognizer() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double distance() const;

    double startDistance_ = 0;
    double scale_ = 1;
    double scaleBase_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace ui
