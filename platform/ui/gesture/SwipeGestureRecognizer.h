#pragma once

#include "platform/ui/gesture/GestureRecognizer.h"

namespace ui {

// Swipe directions (combined with |), the platform's bits.
using SwipeDirection = unsigned;
namespace SwipeDirections {
inline constexpr SwipeDirection Right = 1u << 0;
inline constexpr SwipeDirection Left = 1u << 1;
inline constexpr SwipeDirection Up = 1u << 2;
inline constexpr SwipeDirection Down = 1u << 3;
}  // namespace SwipeDirections

// Recognises a quick straight move (discrete): the fingers travel at least 50 points in one of
// the allowed directions within 0.5 s of touch-down, staying within 30 degrees of it. It fails
// when the time passes, the move goes another way or the fingers lift first.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<SwipeGestureRecognizer> create();
    static std::shared_ptr<SwipeGestureRecognizer> create(std::weak_ptr<const void> owner, Action action);
    const char* className() const override { return "UISwipeGestureRecognizer"; }

    // Right by default.
    SwipeDirection direction() const { return direction_; }
    void setDirection(SwipeDirection direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n < 1 ? 1 : n; }

    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

protected:
    SwipeGestureRecognizer() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    gfx::Point centroid() const;

    SwipeDirection direction_ = SwipeDirections::Right;
    int touchesRequired_ = 1;
    gfx::Point start_;
    double startTime_ = 0;
    bool started_ = false;
};

}  // namespace ui
