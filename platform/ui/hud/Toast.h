#pragma once

#include "platform/graphics/Font.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {

class Label;

enum class ToastPosition { Bottom = 0, Center = 1, Top = 2 };

// The toast bubble: a short text in a dark rounded bubble over a view.
//
// A toast fades in (0.2 s), stays `duration` seconds from when it appeared, fades out (0.2 s)
// and is removed. A tap on the bubble dismisses it early. One toast at a time per view: a toast
// asked for while another is on the same view waits and appears when the earlier one has gone,
// in the order asked. An empty text shows nothing. Timing runs on the clock. Main thread only.
class Toast : public View {
public:
    static constexpr double kDefaultDuration = 3.0;
    static constexpr double kFadeDuration = 0.2;
    // The small key-window text toast stays this long by default.
    static constexpr double kTextToastDuration = 1.5;
    // Distance of the bubble from the view's edge (bottom and top positions).
    static constexpr double kEdgeMargin = 40;
    // Posted on the main thread when a toast appears; the user info's "text" is its text.
    static constexpr const char* kDidShowNotification = "QVToastDidShowNotification";

    // Shows (or queues) a toast on `view`.
    static void show(const std::shared_ptr<View>& view, const std::string& text, double duration = kDefaultDuration,
                     ToastPosition position = ToastPosition::Bottom);
    // The small text toast over the application's key window (bottom); nothing without one.
    static void showText(const std::string& text, double duration = kTextToastDuration);

    // The toast on screen on `view`, if any, and how many wait behind it.
    static std::shared_ptr<Toast> currentToast(const View& view);
    static std::size_t queuedCount(const View& view);
    // Removes the current toast of `view` at once (its waiting ones follow as usual).
    static void dismissCurrent(const View& view);
    // Drops every toast and queue.
    static void resetForTesting();

    std::string className() const override { return "QVToastView"; }
    const std::string& text() const { return text_; }
    double duration() const { return duration_; }
    ToastPosition position() const { return position_; }
    const std::shared_ptr<Label>& label() const { return label_; }
    // Starts the fade-out (a tap does this); later calls do nothing.
    void dismiss();

protected:
    friend class View;
    Toast() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    static std::shared_ptr<Toast> make(const std::string& text, double duration, ToastPosition position,
                                       const gfx::Font& font);
    static void showOn(const std::shared_ptr<View>& view, const std::string& text, double duration,
                       ToastPosition position, const gfx::Font& font);
    void layoutIn(const View& host);
    void present(const std::shared_ptr<View>& host);

    std::string text_;
    double duration_ = kDefaultDuration;
    ToastPosition position_ = ToastPosition::Bottom;
    std::shared_ptr<Label> label_;
    std::weak_ptr<View> host_;
    bool dismissing_ = false;
};

}  // namespace ui
