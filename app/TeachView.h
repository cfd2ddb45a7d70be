#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
}

// The first-run pull hint laid over the window: a dark veil and the "xiala" picture telling
// the user to pull the list down. A tap anywhere removes it (the picture takes no touches).
class TeachView : public ui::View {
public:
    static std::shared_ptr<TeachView> create(const gfx::Rect& frame) { return make<TeachView>(frame); }
    std::string className() const override { return "TeachView"; }

    std::shared_ptr<ui::ImageView> backImageView;
    std::shared_ptr<ui::ImageView> pullAlertView;
    // Run on the main loop after a tap, when set.
    std::function<void()> teachViewTapAction;

    void tapAction();

protected:
    friend class ui::View;
    TeachView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
