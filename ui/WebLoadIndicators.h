#pragma once

#include <cstddef>
#include <memory>

namespace ui {
class Button;
class NavigationItem;
class View;
class WebView;
}  // namespace ui

// The load indicators of the full-screen web pages with a refresh, a forward and a back button
// on the right of the bar and a thin progress line at the top of the page.

// Spins the refresh button without end (one turn a second) while a page loads.
void spinRefreshButton(ui::Button& button);
// Stops the spin and deselects the button (selected means "a load is running").
void stopRefreshButton(ui::Button& button);
// Sets the progress line's width at once.
void setProgressLineWidth(ui::View& line, double width);
// Lets the line grow to `width` in 0.1 s at an even pace; with `fadeWhenDone` it then fades
// out (0.3 s after 0.2 s). The animations hold the line weakly.
void growProgressLine(const std::shared_ptr<ui::View>& line, double width, bool fadeWhenDone = false);
// Enables the forward button (the right item at `forwardIndex`) exactly when the page can go
// forward and the back button (at `backIndex`) exactly when it can go back; missing items are
// skipped.
void enableHistoryButtons(const ui::NavigationItem& item, const ui::WebView& webView, std::size_t forwardIndex = 1,
                          std::size_t backIndex = 2);
