#pragma once

#include "platform/ui/gesture/GestureRecognizer.h"

namespace ui {

// Recognises `numberOfTapsRequired` taps of `numberOfTouchesRequired` fingers (discrete: it
// goes straight to Recognized on the last lift). It fails when a finger moves more than 10
// points from where it went down, when more fingers touch than required, or when the next
// tap does not start within 0.35 s of the previous lift.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create();
    static std::shared_ptr<TapGestureRecognizer> create(std::weak_ptr<const void> owner, Action action);
    const char* className() const override { return "UITapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;

protected:
    TapGestureRecognizer() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int tapsDone_ = 0;
    int fingersDown_ = 0;
    int fingersThisTap_ = 0;
    std::vector<std::pair<const Touch*, gfx::Point>> starts_;  // where each finger went down
};

}  // namespace ui
