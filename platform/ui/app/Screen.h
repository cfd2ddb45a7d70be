#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

namespace ui {

// Posted (sender: the screen) after the main screen's brightness changed.
inline constexpr const char* kScreenBrightnessDidChangeNotification = "UIScreenBrightnessDidChangeNotification";

// The size of a screen in points, its scale and its size in pixels ("current mode").
struct ScreenProfile {
    gfx::Size points;
    double scale = 1;
    gfx::Size pixels;

    bool operator==(const ScreenProfile&) const = default;

    static ScreenProfile iPhone4();      // 320 x 480 @2x, 640 x 960
    static ScreenProfile iPhone5();      // 320 x 568 @2x, 640 x 1136
    static ScreenProfile iPhone6();      // 375 x 667 @2x, 750 x 1334 (the default)
    static ScreenProfile iPhone6Plus();  // 414 x 736 @3x, 1242 x 2208
    static ScreenProfile iPad();         // 768 x 1024 @2x, 1536 x 2048
};

// The display mode in use: its size in pixels.
struct ScreenMode {
    gfx::Size size;
};

// The device's screen. Bounds are in portrait points with the origin at (0, 0), as the
// platform reports them whatever the interface orientation.
class Screen {
public:
    static Screen& mainScreen();

    gfx::Rect bounds() const;
    double scale() const { return profile_.scale; }
    ScreenMode currentMode() const { return ScreenMode{profile_.pixels}; }

    // 0 (darkest) to 1 (brightest).
    double brightness() const { return brightness_; }
    // Clamps to 0..1 and posts kScreenBrightnessDidChangeNotification when the value
    // changed (the user moving the slider in the system settings, or a program setting it).
    void setBrightness(double value);

    const ScreenProfile& profile() const { return profile_; }
    // Test driver: makes the screen another device's screen.
    void setProfileForTesting(const ScreenProfile& profile) { profile_ = profile; }
    void resetForTesting();

private:
    Screen();

    ScreenProfile profile_;
    double brightness_;
};

}  // namespace ui
