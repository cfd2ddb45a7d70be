#pragma once

#include "platform/ui/gesture/GestureRecognizer.h"

#include <deque>

namespace ui {

// Recognises a drag: Began once the fingers' centroid moved 10 points from where it started
// (with between minimumNumberOfTouches and maximumNumberOfTouches fingers down), Changed on
// each move, Ended on the last lift. translationInView(v) is the centroid's movement since
// the start (or since the last setTranslation), expressed in v's coordinates (window
// coordinates for nullptr). Velocity is in points per second over the moves of the last
// 0.1 s on the clock (0 when the fingers stood still that long).
class PanGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<PanGestureRecognizer> create();
    static std::shared_ptr<PanGestureRecognizer> create(std::weak_ptr<const void> owner, Action action);
    const char* className() const override { return "UIPanGestureRecognizer"; }

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int n) { minTouches_ = n < 1 ? 1 : n; }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int n) { maxTouches_ = n < 1 ? 1 : n; }

    gfx::Point translationInView(ViewRef view) const;
    void setTranslation(gfx::Point translation, ViewRef view);
    gfx::Point velocityInView(ViewRef view) const;

    static constexpr double kHysteresis = 10;
    static constexpr double kVelocityWindow = 0.1;

protected:
    PanGestureRecognizer() = default;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    struct Sample {
        double time;
        gfx::Point point;  // window coordinates
    };
    gfx::Point centroid() const;
    void addSample(double time);
    gfx::Point vectorInView(gfx::Point windowVector, ViewRef view) const;

    int minTouches_ = 1;
    int maxTouches_ = 1000;
    gfx::Point origin_;        // window coordinates of the translation's zero
    gfx::Point lastCentroid_;  // window coordinates
    std::size_t lastCount_ = 0;
    std::deque<Sample> samples_;
    double lastEventTime_ = 0;
};

}  // namespace ui
