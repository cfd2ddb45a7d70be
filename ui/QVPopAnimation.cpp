/*
 * Moves a sheet between its superview's bottom edge and a place just below it. Showing puts a tap
 * catcher behind the sheet, and a tap there runs dismiss, which hands the sheet to dismissOnView.
 * The shared instance owns the catcher but holds the sheet weakly, so the sheet's life stays with
 * its owner. The sheet must already have a superview when it is shown.
 */
#include "ui/QVPopAnimation.h"

#include "core/ViewGeometry.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/View.h"

QVPopAnimation& QVPopAnimation::sharedInstance() {
    static QVPopAnimation* const instance = new QVPopAnimation();  // lives for the whole process
    return *instance;
}

void QVPopAnimation::popAnimationOnView(const std::shared_ptr<ui::View>& view) {
    QVPopAnimation& animator = sharedInstance();
    animator.setView(view);
    animator.pop();
}

void QVPopAnimation::dismissOnView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    QVPopAnimation& animator = sharedInstance();
    // Done before the superview check, so the catcher goes even if the sheet has already left its
    // superview. Dismissing some other view leaves the current catcher in place.
    if (animator.view() == view) animator.removeTouchView();
    const auto superview = view->superview();
    if (!superview) return;
    const std::weak_ptr<ui::View> weakView = view;
    const std::weak_ptr<ui::View> weakSuperview = superview;
    ui::View::animate(kSlideDuration, 0, ui::AnimationOption::CurveLinear, [weakView, weakSuperview] {
        const auto sheet = weakView.lock();
        const auto container = weakSuperview.lock();
        if (sheet && container) setTop(*sheet, bottom(*container));
    });
}

void QVPopAnimation::pop() {
    const auto sheet = view();
    const auto superview = sheet ? sheet->superview() : nullptr;
    if (!superview) return;

    removeTouchView();  // a catcher left by an earlier showing would swallow taps
    touchView_ = ui::Control::create();
    touchView_->addTarget([] { sharedInstance().dismiss(); }, ui::ControlEvent::TouchUpInside);
    // Below the sheet, so the sheet still gets its own taps while taps around it reach the
    // catcher. Pinning the edges needs the superview, hence the insertion first.
    superview->insertSubviewBelowSubview(touchView_, sheet);
    touchView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::pinEdgesToSuperview(touchView_);

    // The sheet starts just out of sight: with the bottom at 600 and a sheet 200 high, its top is
    // set to 600 and then animates to 400.
    setTop(*sheet, bottom(*superview));
    const std::weak_ptr<ui::View> weakView = sheet;
    const std::weak_ptr<ui::View> weakSuperview = superview;
    ui::View::animate(kSlideDuration, 0, ui::AnimationOption::CurveLinear, [weakView, weakSuperview] {
        const auto view = weakView.lock();
        const auto container = weakSuperview.lock();
        if (view && container) setTop(*view, bottom(*container) - height(*view));
    });
}

void QVPopAnimation::dismiss() {
    // Unconditional, so the catcher is removed even when the sheet no longer exists.
    removeTouchView();
    if (const auto sheet = view()) dismissOnView(sheet);
}

void QVPopAnimation::removeTouchView() {
    if (!touchView_) return;
    const auto catcher = std::move(touchView_);
    catcher->removeFromSuperview();
}

void QVPopAnimation::resetForTesting() {
    removeTouchView();
    view_.reset();
}
