#pragma once

#include <memory>

namespace ui {
class BarButtonItem;
class NavigationItem;
}  // namespace ui

// Back buttons that show the arrow alone, in the whole application.

// Exchanges the back item every navigation item hands out for arrowBackButton_backBarButtonItem;
// runs once per process however often it is called (the navigation controllers call it when
// they are made, so it is in force before any screen is pushed).
void loadPureImageBackItem();

// The back item the screen set on `item`, when there is one; otherwise a substitute plain item
// titled with four blanks (no target, no action), made on the first request, kept with the item
// and the same one on every later request.
std::shared_ptr<ui::BarButtonItem> arrowBackButton_backBarButtonItem(ui::NavigationItem& item);
