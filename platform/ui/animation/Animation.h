#pragma once

#include "platform/ui/animation/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Animation;
class Layer;

// The layer clock: the manual or system clock's uptime, the time base of beginTime.
double currentMediaTime();

// What an animation shows outside its active time.
enum class FillMode { Removed = 0, Forwards = 1, Backwards = 2, Both = 3 };

// Told when an animation added to a layer starts and stops. Held weakly by the animation.
class AnimationDelegate {
public:
    enum class Op { AnimationDidStart, AnimationDidStopFinished };

    virtual ~AnimationDelegate() = default;
    virtual bool responds(Op) const { return false; }
    virtual void animationDidStart(Animation&) {}
    // `finished` is false when the animation was removed (or replaced) before its end.
    virtual void animationDidStopFinished(Animation&, bool /*finished*/) {}
};

// A timed animation: the platform's media timing (begin time, duration, repeats, reversing,
// fill mode) and its delegate. Layers store a copy of what is added to them.
//
// Timing: one cycle lasts `duration` (0 means 0.25 s); with `autoreverses` a cycle runs there
// and back (twice the duration); `repeatCount` cycles are played (0 means one; infinity means
// forever). The animation starts at `beginTime` on the layer clock (0 means when added).
class Animation : public std::enable_shared_from_this<Animation> {
public:
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> copy() const = 0;
    virtual const char* className() const = 0;

    double beginTime = 0;
    double duration = 0;
    double timeOffset = 0;
    double speed = 1;
    double repeatCount = 0;
    bool autoreverses = false;
    FillMode fillMode = FillMode::Removed;
    bool removedOnCompletion = true;
    // Unset: linear pacing.
    std::optional<TimingFunction> timingFunction;
    std::weak_ptr<AnimationDelegate> delegate;

    // Called with `finished` after the delegate's did-stop (view animations and transactions
    // hang their completions here; copied with the animation).
    std::vector<std::function<void(bool finished)>> stopHandlers;
    // Set on view animations made without AllowUserInteraction: the view takes no touches
    // while the animation runs.
    bool blocksUserInteraction = false;

    void setDelegate(const std::shared_ptr<AnimationDelegate>& d) { delegate = d; }

    // 0.25 s when duration is 0.
    double effectiveDuration() const;
    // The whole active time in seconds (infinity when repeating forever).
    double activeDuration() const;
    bool repeatsForever() const;
    // The progress (0..1, after the timing function) and the cycle index `elapsed` seconds
    // after the begin time; nullopt when nothing is shown then (outside the active time and
    // not filled).
    struct Progress {
        double fraction = 0;
        int iteration = 0;
    };
    std::optional<Progress> progressAt(double elapsed) const;

    // Applies the animated values to `presentation` (a copy of the model layer) `elapsed`
    // seconds after the begin time.
    virtual void applyTo(Layer& presentation, double elapsed) const = 0;

protected:
    Animation() = default;
    Animation(const Animation&) = default;
};

}  // namespace ui
