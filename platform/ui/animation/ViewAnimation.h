#pragma once

#include "platform/ui/animation/AnimationValue.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/core/View.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// One property change made inside a view animation, as recorded for inspection.
struct ViewAnimationRecord {
    std::weak_ptr<View> view;
    std::string keyPath;  // "position", "bounds", "opacity", "transform", "backgroundColor"
    AnimationValue from;
    AnimationValue to;
    double duration = 0;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    AnimationOptions options = 0;
    std::string animationID;  // the begin/commit name, empty for block animations
};

// The view animation machinery behind View::animate and begin/commit animations. Changes made
// to a view's animatable properties while a block runs are turned into basic animations on
// its layer (under the key path) and recorded here; the completion runs when all of them have
// stopped. Main thread only.
class ViewAnimation {
public:
    // Records of recent view animations, oldest first (the last 256 are kept).
    static const std::deque<ViewAnimationRecord>& records();
    static void clearRecords();
    // The records of one view (optionally one key path), oldest first.
    static std::vector<ViewAnimationRecord> recordsFor(const View* view, const std::string& keyPath = "");

    // True while an animation block (or begin/commit group) is open and animations are enabled.
    static bool isCollecting();
    // Called by layers of views for every change of a view-animatable key.
    static void layerPropertyChanged(Layer& layer, const std::string& keyPath, const AnimationValue& from,
                                     const AnimationValue& to);
    static bool isViewAnimatableKey(const std::string& keyPath);
    static TimingFunction timingFor(AnimationCurve curve);

    static void resetForTesting();
};

}  // namespace ui
