#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>

namespace ui {

// Posted (sender: the keyboard) around the keyboard's appearance and disappearance. The user
// info holds the keyboard's frames in screen coordinates before and after, each a dictionary
// {"x", "y", "width", "height"}, the animation duration (0.25 s) and curve (7).
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard. It shows while a text input is the first responder: text fields,
// text views and search bars call show() when they begin editing and hide() when they end,
// and hand over between each other without hiding it. The will-notifications are posted at
// once, the did-notifications when the 0.25 s slide has passed on the clock.
//
// Its frame is the screen's width by 216 points (264 on a tablet) along the bottom of the
// screen in portrait; while hidden it lies just below the screen.
class Keyboard {
public:
    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    double height() const;
    // The frame now (below the screen while hidden).
    gfx::Rect frame() const;
    gfx::Rect shownFrame() const;
    gfx::Rect hiddenFrame() const;

    void show();
    void hide();
    // While a hand-over runs (one text input taking over from another), hide() does nothing.
    void beginHandover() { ++handover_; }
    void endHandover();

    // Reading the user info of the notifications.
    static std::optional<gfx::Rect> rectFromUserInfo(const fnd::Json& userInfo, const std::string& key);
    static double animationDurationFromUserInfo(const fnd::Json& userInfo);

    void resetForTesting();

private:
    Keyboard() = default;
    void announce(const char* will, const char* did, const gfx::Rect& from, const gfx::Rect& to);

    bool visible_ = false;
    int handover_ = 0;
};

}  // namespace ui
