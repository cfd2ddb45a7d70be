#pragma once

#include "platform/ui/core/View.h"

#include <memory>

// The base of centred pop-up boxes over a lightly darkened screen. A subclass hands up to three
// parts (top, middle, bottom) to creatContentVWithTop; the base stacks them into one box,
// centres it horizontally a third of the way down, and shows it with a springy scale.
class PopAnimationV : public ui::View {
public:
    static constexpr double kBackgroundAlpha = 0.1;
    static constexpr double kLineHeight = 0.5;
    static constexpr const char* kPopAnimationKey = "popAnimation";
    static constexpr float kPopDuration = 0.3f;
    static constexpr double kDismissDuration = 0.1;
    static constexpr double kDismissScale = 0.5;
    static constexpr double kDismissAlpha = 0.3;

    // A pop-up with `superview`'s bounds (the frame is not used) to be shown in `superview`.
    template <class T = PopAnimationV>
    static std::shared_ptr<T> create(const gfx::Rect& frame, const std::shared_ptr<ui::View>& superview) {
        auto pop = make<T>();
        pop->initWithFramePopVAddToSuperview(frame, superview);
        return pop;
    }

    std::string className() const override { return "PopAnimationV"; }

    // Lays the given parts (any may be none) into the box, stacked top, middle, bottom; note
    // the argument order. With `haveLine` the top and middle parts get a hairline at their
    // bottom edge.
    void creatContentVWithTop(const std::shared_ptr<ui::View>& top, const std::shared_ptr<ui::View>& bottom,
                              const std::shared_ptr<ui::View>& mid, bool haveLine);
    void popShow();
    void popDismiss();
    // Called on a tap on the darkened background; the base does nothing.
    virtual void tapBackgroundEvent() {}

    const std::shared_ptr<ui::View>& popContentV() const { return popContentV_; }
    void setPopContentV(std::shared_ptr<ui::View> view) { popContentV_ = std::move(view); }
    std::shared_ptr<ui::View> popSuperV() const { return popSuperV_.lock(); }
    void setPopSuperV(const std::shared_ptr<ui::View>& view) { popSuperV_ = view; }

    const std::shared_ptr<ui::View>& popTopV() const { return popTopV_; }
    const std::shared_ptr<ui::View>& popMiddleV() const { return popMiddleV_; }
    const std::shared_ptr<ui::View>& popBottomV() const { return popBottomV_; }

protected:
    friend class ui::View;
    PopAnimationV() = default;
    virtual void initWithFramePopVAddToSuperview(const gfx::Rect& frame, const std::shared_ptr<ui::View>& superview);

private:
    // Puts `part` into `container`, places the container at height `top`, adds the hairline.
    static void placePart(ui::View& container, const std::shared_ptr<ui::View>& part, float top, bool line);

    std::shared_ptr<ui::View> popTopV_;
    std::shared_ptr<ui::View> popMiddleV_;
    std::shared_ptr<ui::View> popBottomV_;
    std::shared_ptr<ui::View> popContentV_;
    // The pop-up is added to it, so it is held weakly.
    std::weak_ptr<ui::View> popSuperV_;
};
