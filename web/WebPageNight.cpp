/*
 * Restyles a loaded page by running small scripts in it. Each list fills a colour into fixed
 * templates, and applyWhenNight runs such a list in its order if the night theme is on. The
 * scripts set inline styles on elements present at that moment, so they have to run after the page
 * has loaded.
 */
#include "web/WebPageNight.h"

#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/WebView.h"

namespace webnight {
namespace {

constexpr const char* kBodyTextFill = "document.getElementsByTagName('body')[0].style.webkitTextFillColor= '%@'";
// The templates that start with $ work only in pages that load jQuery; the
// document.getElementsByTagName ones need no library.
constexpr const char* kAllText = "$(\"*\").css(\"color\",\"%@\")";
constexpr const char* kBodyStyleBackground = "document.getElementsByTagName('body')[0].style.background='%@'";
constexpr const char* kBodyBackground = "$(\"body\").css(\"background\",\"%@\")";
constexpr const char* kAllBackgrounds = "$(\"*\").css(\"background-color\",\"%@\")";
constexpr const char* kBodyText = "$(\"body\").css(\"color\",\"%@\")";

std::string nightScript(const char* format, const char* colour) {
    return fnd::stringWithFormat(format, std::string(colour));
}

}  // namespace

std::vector<std::string> browserScripts() {
    return {nightScript(kBodyTextFill, kTextColor), nightScript(kAllText, kTextColor),
            nightScript(kBodyStyleBackground, kBackgroundColor), nightScript(kBodyBackground, kBackgroundColor),
            nightScript(kAllBackgrounds, kBackgroundColor)};
}

std::vector<std::string> jqueryScripts() {
    return {nightScript(kBodyBackground, kBackgroundColor), nightScript(kAllBackgrounds, kBackgroundColor),
            nightScript(kAllText, kTextColor)};
}

std::vector<std::string> pullRefreshScripts() {
    return {nightScript(kBodyBackground, kBackgroundColor), nightScript(kBodyStyleBackground, kBackgroundColor),
            nightScript(kAllBackgrounds, kBackgroundColor), nightScript(kAllText, kTextColor),
            nightScript(kBodyTextFill, kTextColor), nightScript(kBodyText, kTextColor)};
}

// The scripts' results are dropped, so true means that the night theme was on, not that each
// script took effect.
bool applyWhenNight(ui::WebView& webView, const std::vector<std::string>& scripts) {
    if (!ui::ThemeManager::sharedManager().isNight()) return false;
    for (const auto& script : scripts) webView.stringByEvaluatingJavaScriptFromString(script);
    return true;
}

// WebViewController::webViewDidFinishLoad writes this same key itself, so a change of the value
// belongs in both places.
void turnOffCacheModel() { fnd::UserDefaults::standard().setInteger(0, "WebKitCacheModelPreferenceKey"); }

}  // namespace webnight
