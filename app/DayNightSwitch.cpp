/*
 * Switches the theme and passes one dimming level to three places: the run's settings value, the
 * dimming view's alpha and the settings file.
 */
#include "app/DayNightSwitch.h"

#include "app/AppDelegate.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/core/View.h"
#include "platform/ui/theme/ThemeManager.h"

void applyDayNightSwitch(bool dayOn) {
    auto& themes = ui::ThemeManager::sharedManager();
    float brightness = 0;
    if (dayOn) {
        themes.setCurrentTheme(ui::kThemeNormal);
    } else {
        themes.setCurrentTheme(ui::kThemeNight);
        // A screen brightness of 0.6 gives (1 - 0.6) * 0.5 = 0.2, stored as "0.200000"; day always
        // gives 0.
        brightness = static_cast<float>((1 - ui::Screen::mainScreen().brightness()) * 0.5);
    }
    setNightBrightness(brightness);
    if (const auto shell = AppDelegate::shareAppDelegate()) {
        // Without a shell or dimming view the level is still saved.
        if (const auto dimming = shell->ningMaskblockV()) {
            ui::View::animate(0.25, [dimming, brightness] { dimming->setAlpha(brightness); });
        }
    }
    SettingsFile::setValue("night", fnd::stringWithFormat("%f", static_cast<double>(brightness)));
}
