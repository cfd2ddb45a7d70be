/*
 * Keeps the keyboard's visible state, derives its frames from the main screen and tells observers
 * about changes. show and hide act only when the state really changes, and both go through
 * announce, which posts one notification at once and the second from a delayed run-loop task. A
 * count of open hand-overs blocks hide while it is above zero. The static readers take the posted
 * user info apart again and tolerate missing or mistyped fields.
 */
#include "platform/ui/controls/Keyboard.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"

namespace ui {

namespace {

constexpr double kPhoneHeight = 216;
constexpr double kPadHeight = 264;

fnd::Json rectJson(const gfx::Rect& r) {
    return fnd::Json{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

}  // namespace

Keyboard& Keyboard::shared() {
    // Allocated once and not destroyed at exit, so delayed tasks that captured the raw pointer do
    // not outlive it.
    static Keyboard* const keyboard = new Keyboard();
    return *keyboard;
}

double Keyboard::height() const {
    return Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::Pad ? kPadHeight : kPhoneHeight;
}

gfx::Rect Keyboard::shownFrame() const {
    const gfx::Rect screen = Screen::mainScreen().bounds();
    // On a phone screen 320 by 480 the top edge is 480 - 216 = 264; hidden, it is 480.
    return {screen.minX(), screen.maxY() - height(), screen.width(), height()};
}

gfx::Rect Keyboard::hiddenFrame() const {
    const gfx::Rect screen = Screen::mainScreen().bounds();
    return {screen.minX(), screen.maxY(), screen.width(), height()};
}

gfx::Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::announce(const char* will, const char* did, const gfx::Rect& from, const gfx::Rect& to) {
    const fnd::Json info{{kKeyboardFrameBeginUserInfoKey, rectJson(from)},
                         {kKeyboardFrameEndUserInfoKey, rectJson(to)},
                         {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                         {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve}};
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.post(will, this, info);
    // The name is captured as a bare pointer, so it must outlive the delay; the callers here pass
    // constants.
    fnd::RunLoop::main().postAfter(kAnimationDuration, [this, did, info] {
        fnd::NotificationCenter::defaultCenter().post(did, this, info);
    }, this);
}

void Keyboard::show() {
    if (visible_) return;
    // Set before announcing, so an observer that asks for frame() already gets the final one and a
    // nested show() returns early.
    visible_ = true;
    announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification, hiddenFrame(), shownFrame());
}

void Keyboard::hide() {
    // A hide requested during a hand-over is dropped, not postponed: endHandover only lowers the
    // count.
    if (!visible_ || handover_ > 0) return;
    visible_ = false;
    announce(kKeyboardWillHideNotification, kKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void Keyboard::endHandover() {
    // Nested hand-overs need one end each; a surplus end is ignored, so the count stays at zero or
    // above.
    if (handover_ > 0) --handover_;
}

std::optional<gfx::Rect> Keyboard::rectFromUserInfo(const fnd::Json& userInfo, const std::string& key) {
    if (!userInfo.is_object()) return std::nullopt;
    const auto it = userInfo.find(key);
    if (it == userInfo.end() || !it->is_object()) return std::nullopt;
    double values[4];
    const char* names[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const auto field = it->find(names[i]);
        // One missing or non-numeric field rejects the whole rectangle, so callers don't get a
        // partly filled one.
        if (field == it->end() || !field->is_number()) return std::nullopt;
        values[i] = field->get<double>();
    }
    return gfx::Rect{values[0], values[1], values[2], values[3]};
}

double Keyboard::animationDurationFromUserInfo(const fnd::Json& userInfo) {
    if (!userInfo.is_object()) return 0;
    const auto it = userInfo.find(kKeyboardAnimationDurationUserInfoKey);
    return it != userInfo.end() && it->is_number() ? it->get<double>() : 0;
}

void Keyboard::resetForTesting() {
    // Drops did-notifications still waiting, so they don't fire after the reset. No hide
    // notification is posted.
    fnd::RunLoop::main().cancelAll(this);
    visible_ = false;
    handover_ = 0;
}

}  // namespace ui
