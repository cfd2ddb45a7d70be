#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>

// A screen's root view that tells its screen when a layout pass begins, so that the screen can
// place its pager for the new size (the screen's will-lay-out-subviews step).
class LayoutPassView : public ui::View {
public:
    static std::shared_ptr<LayoutPassView> create(const gfx::Rect& frame, std::function<void()> willLayout) {
        auto view = make<LayoutPassView>(frame);
        view->willLayout_ = std::move(willLayout);
        return view;
    }
    void layoutSubviews() override {
        if (willLayout_) willLayout_();
        View::layoutSubviews();
    }

protected:
    friend class ui::View;
    LayoutPassView() = default;

private:
    std::function<void()> willLayout_;
};
