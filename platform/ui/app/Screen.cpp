/*
 * Holds the main screen's measurements and brightness. Geometry comes straight from the active
 * profile, while brightness passes through setBrightness(), which filters values before announcing
 * a change.
 */
#include "platform/ui/app/Screen.h"

#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kDefaultBrightness = 0.5;

}  // namespace

ScreenProfile ScreenProfile::iPhone4() { return {{320, 480}, 2, {640, 960}}; }
ScreenProfile ScreenProfile::iPhone5() { return {{320, 568}, 2, {640, 1136}}; }
ScreenProfile ScreenProfile::iPhone6() { return {{375, 667}, 2, {750, 1334}}; }
ScreenProfile ScreenProfile::iPhone6Plus() { return {{414, 736}, 3, {1242, 2208}}; }
ScreenProfile ScreenProfile::iPad() { return {{768, 1024}, 2, {1536, 2048}}; }

Screen::Screen() : profile_(ScreenProfile::iPhone6()), brightness_(kDefaultBrightness) {}

Screen& Screen::mainScreen() {
    static Screen* const screen = new Screen();
    return *screen;
}

gfx::Rect Screen::bounds() const { return {{0, 0}, profile_.points}; }

void Screen::setBrightness(double value) {
    // NaN would pass through the clamp and compare unequal to any stored value, so it is dropped
    // first.
    if (std::isnan(value)) return;
    const double clamped = std::clamp(value, 0.0, 1.0);
    // The comparison uses the clamped value: at brightness 1, a request for 1.7 becomes 1 and
    // posts nothing.
    if (clamped == brightness_) return;
    brightness_ = clamped;
    fnd::NotificationCenter::defaultCenter().post(kScreenBrightnessDidChangeNotification, this);
}

// Restores both fields without posting the brightness notification.
void Screen::resetForTesting() {
    profile_ = ScreenProfile::iPhone6();
    brightness_ = kDefaultBrightness;
}

}  // namespace ui
