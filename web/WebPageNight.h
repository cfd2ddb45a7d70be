#pragma once

#include <string>
#include <vector>

namespace ui {
class WebView;
}  // namespace ui

// The scripts that restyle a loaded page for the night theme ("#999999" text on "#18202E"),
// and the web-engine cache preference every page sets after a load.
namespace webnight {

inline constexpr const char* kTextColor = "#999999";
inline constexpr const char* kBackgroundColor = "#18202E";

// Body text fill, all text, body background, jQuery body background, all backgrounds: the
// in-app browser and the simple web page.
std::vector<std::string> browserScripts();
// jQuery body background, all backgrounds, all text: the sub web page and the self-sizing view.
std::vector<std::string> jqueryScripts();
// All six, in the order of the refreshing web view.
std::vector<std::string> pullRefreshScripts();

// Runs the scripts in the web view when the theme engine is on its night version; returns
// whether it did.
bool applyWhenNight(ui::WebView& webView, const std::vector<std::string>& scripts);

// "WebKitCacheModelPreferenceKey" = 0 in the user defaults.
void turnOffCacheModel();

}  // namespace webnight
