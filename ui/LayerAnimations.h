#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class BasicAnimation;
class KeyframeAnimation;
class Layer;
}  // namespace ui

// Ready-made rotation animations for layers.

inline constexpr const char* kShakeAnimationKey = "rotation";
inline constexpr const char* kReversAnimationKey = "reversAnim";

// A shake: "transform.rotation.z" through `angles` (radians) over `duration` seconds,
// `repeatCount` times, removed on completion; added under "rotation" and returned.
std::shared_ptr<ui::KeyframeAnimation> anim_shake(ui::Layer& layer, const std::vector<double>& angles,
                                                  double duration, unsigned long repeatCount);

// A half turn from 0 to pi about the axis 0 (x), 1 (y) or 2 (z); another axis names no
// property, so the animation moves nothing. It replaces a half turn already running (key
// "reversAnim"), autoreverses when `isReverse`, is removed on completion and is returned. The
// timing-function name is accepted and not applied (the default timing is used).
std::shared_ptr<ui::BasicAnimation> anim_revers(ui::Layer& layer, long axis, double duration, bool isReverse,
                                                unsigned long repeatCount, const std::string& timingFuncName);
