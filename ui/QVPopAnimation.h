#pragma once

#include <memory>

namespace ui {
class Control;
class View;
}  // namespace ui

// The shared bottom-sheet animator: slides a view up from the bottom edge of its superview,
// with an invisible full-size control behind it whose tap slides it down again. It animates
// one view at a time; a new popAnimationOnView replaces the view.
class QVPopAnimation {
public:
    static constexpr float kSlideDuration = 0.45f;

    static QVPopAnimation& sharedInstance();
    // Makes `view` the shared animator's view and slides it in.
    static void popAnimationOnView(const std::shared_ptr<ui::View>& view);
    // Slides `view` down below its superview's bottom (it stays in its superview). When `view`
    // is the one the animator showed, its tap catcher is removed too, so that no invisible
    // control is left swallowing the next tap.
    static void dismissOnView(const std::shared_ptr<ui::View>& view);

    // Slides the current view in (nothing when it has no superview).
    void pop();
    // Removes the tap catcher and slides the current view out.
    void dismiss();

    const std::shared_ptr<ui::Control>& touchView() const { return touchView_; }
    std::shared_ptr<ui::View> view() const { return view_.lock(); }
    void setView(const std::shared_ptr<ui::View>& view) { view_ = view; }

    // Forgets the view and drops the tap catcher.
    void resetForTesting();

private:
    QVPopAnimation() = default;
    void removeTouchView();

    std::shared_ptr<ui::Control> touchView_;
    std::weak_ptr<ui::View> view_;
};
