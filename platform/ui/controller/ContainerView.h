#pragma once

#include "platform/ui/core/View.h"

#include <functional>

namespace ui {

// The root view of the container controllers: its layout pass (after a size change or
// setNeedsLayout) lets the controller place its bars and children.
class ContainerView : public View {
public:
    static std::shared_ptr<ContainerView> create(const gfx::Rect& frame, std::function<void()> onLayout) {
        auto view = make<ContainerView>(frame);
        view->onLayout_ = std::move(onLayout);
        return view;
    }
    // Asked before a recogniser attached to this view begins (none: always).
    void setShouldBegin(std::function<bool(GestureRecognizer&)> test) { shouldBegin_ = std::move(test); }
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        if (shouldBegin_ && !shouldBegin_(recognizer)) return false;
        return View::gestureRecognizerShouldBegin(recognizer);
    }
    void layoutSubviews() override {
        View::layoutSubviews();
        if (onLayout_) {
            auto onLayout = onLayout_;
            onLayout();
        }
    }

protected:
    friend class View;
    ContainerView() = default;

private:
    std::function<void()> onLayout_;
    std::function<bool(GestureRecognizer&)> shouldBegin_;
};

}  // namespace ui
