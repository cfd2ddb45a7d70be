#pragma once

#include <memory>

namespace ui {
class BarButtonItem;
class NavigationItem;
}  // namespace ui

// Back buttons that show the arrow alone: the back item a navigation item offers to the screen
// above it is the one the screen set, else a substitute plain item titled with four blanks (no
// target, no action), made on the first request and the same one on every later request.
std::shared_ptr<ui::BarButtonItem> arrowBackButton_backBarButtonItem(ui::NavigationItem& item);
