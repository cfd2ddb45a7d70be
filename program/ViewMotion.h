#pragma once
// What moves on screen, as a finger waiting to touch sees it: views that slide, scroll views
// that glide, and views shown at all.

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}  // namespace ui

// Whether the view and every ancestor are shown (not hidden, alpha above 0.01) in a window.
bool onScreen(const ui::View& view);

// Visits the view and every view below it, depth first.
void forEachView(const std::shared_ptr<ui::View>& view, const std::function<void(const ui::View&)>& visit);

// Whether the view itself slides: its position or size animates, or it is a scroll view moving
// to an offset it was given (a fling the finger would stop is not waited for).
bool slides(const ui::View& view);

// Whether the view or one of its ancestors slides, carrying the view along.
bool carriedBySlide(const ui::View& view);

// Whether a view on screen whose frame holds `point` slides or runs an animation that takes no
// touches (such a view takes none, so the view a touch would reach now may lie under it).
bool slidingViewAt(const std::shared_ptr<ui::View>& root, gfx::Point point);

// The first view under `root` that is on screen and moves by itself: it slides or fades in or
// out, or it is a scroll view dragged, gliding after a fling or bouncing back; null when none.
// `how` gets the kind of motion ("slides", "glides", ...).
const ui::View* movingViewUnder(const std::shared_ptr<ui::View>& root, std::string* how = nullptr);
