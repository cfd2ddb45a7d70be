#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Label;

// The drop-down information banner: a bar with a text that slides down from the top of the
// key window, stays `duration` seconds and slides back up. Tapping it runs its action and
// hides it. Styles: 0 plain (dark), 1 information (blue), 2 warning (red). Main thread only.
class DropDownBanner : public View {
public:
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kHeight = 64;

    // Shows the banner over the key window (nothing without one); a banner already showing
    // is replaced.
    static std::shared_ptr<DropDownBanner> show(const std::string& text, int style, double duration,
                                                std::function<void()> tapAction);
    // The banner on screen, if any.
    static std::shared_ptr<DropDownBanner> current();
    static void resetForTesting();

    std::string className() const override { return "QVDropDownBanner"; }
    const std::string& text() const { return text_; }
    int style() const { return style_; }
    double duration() const { return duration_; }
    // What a tap does: runs the action, then hides the banner.
    void tap();
    void hide();

protected:
    friend class View;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::string text_;
    int style_ = 0;
    double duration_ = 0;
    std::function<void()> tapAction_;
    std::shared_ptr<Label> label_;
    bool hiding_ = false;
};

}  // namespace ui
