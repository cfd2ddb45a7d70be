#pragma once

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"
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
    // Makes one the root view of `controller` (the main screen's bounds, resizing with its
    // parent), telling the controller's `willLayout` at each layout pass while it lives.
    template <class Controller>
    static void installAsRootOf(Controller& controller, void (Controller::*willLayout)()) {
        const std::weak_ptr<Controller> weak = controller.template sharedAs<Controller>();
        auto root = create(ui::Screen::mainScreen().bounds(), [weak, willLayout] {
            if (const auto owner = weak.lock()) ((*owner).*willLayout)();
        });
        root->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        controller.setView(root);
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
