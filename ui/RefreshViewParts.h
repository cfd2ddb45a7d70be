#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class View;
}  // namespace ui

// Pieces shared by the refresh header and the load-more footer.
namespace refreshparts {

// The pull states: pulled past the threshold, at rest, loading.
enum PullState : int { kPulling = 0, kNormal = 1, kLoading = 2 };

inline constexpr double kThreshold = 65;
inline constexpr double kLoadingInset = 60;
inline constexpr double kArrowDuration = 0.18;

std::shared_ptr<ui::Label> makeCaption(const gfx::Rect& frame, double fontSize);
std::shared_ptr<ui::ImageView> makeArrow(const gfx::Rect& frame);
std::shared_ptr<ui::ActivityIndicatorView> makeSpinner(const gfx::Rect& frame);
// Turns the arrow upright or by pi, animated over 0.18 s or at once.
void turnArrow(ui::View& arrow, bool rotated, bool animated);
// The look: background (default 226, 231, 237), caption colour (default 87, 108, 137) with a
// shadow of that colour at alpha 0.1, arrow picture (default "arrow.png").
void applyLook(ui::View& owner, const std::optional<gfx::Color>& background, const std::optional<gfx::Color>& text,
               const std::optional<gfx::Image>& arrowImage, ui::ImageView* arrow,
               std::initializer_list<ui::Label*> captions);

}  // namespace refreshparts
