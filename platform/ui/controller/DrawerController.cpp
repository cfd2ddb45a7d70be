/*
 * Slides a container holding the centre controller's view to the right to uncover a drawer view
 * placed beneath it. Two fields carry the shared state: offset_ is the centre's position and
 * openSide_ the logical side, and layoutContent turns both into frames. Opening and closing go
 * through moveCenter, which stores the target offset at once, animates the layout and then runs a
 * callback that finishes the appearance calls. A pan is first checked by panMayBegin, then drags
 * offset_ directly, and on release hands over to the same open and close methods.
 */
#include "platform/ui/controller/DrawerController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ContainerView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

std::shared_ptr<DrawerController> DrawerController::create(const std::shared_ptr<ViewController>& center,
                                                           const std::shared_ptr<ViewController>& left) {
    auto drawer = ViewController::create<DrawerController>();
    drawer->setCenterViewController(center);
    drawer->setLeftDrawerViewController(left);
    return drawer;
}

// The drawer counts only while openSide_ is Left. A closing drawer has already left this list when
// its slide starts, so closeDrawerAnimated sends its disappear calls itself.
std::vector<std::shared_ptr<ViewController>> DrawerController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    if (center_) shown.push_back(center_);
    if (left_ && openSide_ == DrawerSide::Left) shown.push_back(left_);
    return shown;
}

void DrawerController::loadView() {
    // The container and the recognizers are owned by this controller and keep these callbacks, so
    // a strong capture would form a cycle and the controller would never be freed.
    std::weak_ptr<DrawerController> weak = sharedAs<DrawerController>();
    auto container = ContainerView::create(Screen::mainScreen().bounds(), [weak] {
        if (auto self = weak.lock()) self->layoutContent();
    });
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Only the drawer's own pan is put to panMayBegin; any other recognizer asking here may begin.
    container->setShouldBegin([weak](GestureRecognizer& recognizer) {
        auto self = weak.lock();
        return !self || &recognizer != self->pan_.get() || self->panMayBegin();
    });
    setView(container);
    centerContainer_ = View::create(container->bounds());
    // The centre screen shows only within its own bounds: a paging screen's neighbouring pages
    // lie outside them and must not be drawn over the drawer.
    centerContainer_->setClipsToBounds(true);
    container->addSubview(centerContainer_);
    pan_ = PanGestureRecognizer::create(weak, [weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handlePan();
    });
    container->addGestureRecognizer(pan_);
    tap_ = TapGestureRecognizer::create(weak, [weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleTap();
    });
    // The tap stays off while the drawer is closed, so that it can't compete with the centre's own
    // controls. layoutContent switches it with openSide_.
    tap_->setEnabled(false);
    centerContainer_->addGestureRecognizer(tap_);
    updateShadow();
    layoutContent();
}

void DrawerController::setShowsShadow(bool on) {
    showsShadow_ = on;
    updateShadow();
}

void DrawerController::updateShadow() {
    // Before the view is loaded there is no layer to change. The flag is kept in showsShadow_, and
    // loadView calls this again once the container exists.
    if (!centerContainer_) return;
    centerContainer_->layer()->setShadowOpacity(showsShadow_ ? 0.8 : 0);
    centerContainer_->layer()->setShadowRadius(10);
}

void DrawerController::setCenterViewController(const std::shared_ptr<ViewController>& controller, bool closeAnimated,
                                               Completion completion) {
    auto self = sharedAs<DrawerController>();
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    auto old = center_;
    // Setting the same centre again swaps nothing; it only closes an open drawer, as when the menu
    // entry of the current screen is chosen.
    if (old == controller) {
        if (openSide_ != DrawerSide::None) closeDrawerAnimated(closeAnimated, std::move(completion));
        else if (completion) completion(true);
        return;
    }
    if (old) {
        // The swap itself isn't animated. Appearance calls are sent only while the drawer
        // controller is itself appearing or on screen, and they bracket the removal of the old
        // view here and the insertion of the new one below.
        if (visible) old->beginAppearanceTransition(false, false);
        old->willMoveToParentViewController(nullptr);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
        old->removeFromParentViewController();
    }
    center_ = controller;
    if (controller) {
        addChildViewController(controller);
        if (visible) controller->beginAppearanceTransition(true, false);
        // Attaches the new view between the begin and end calls. center_ must already hold the new
        // controller, since layoutContent reads it from there.
        layoutContent();
        if (visible) controller->endAppearanceTransition();
        controller->didMoveToParentViewController(self);
    }
    if (openSide_ != DrawerSide::None) {
        closeDrawerAnimated(closeAnimated, std::move(completion));
    } else if (completion) {
        completion(true);
    }
}

void DrawerController::setLeftDrawerViewController(const std::shared_ptr<ViewController>& controller) {
    auto self = sharedAs<DrawerController>();
    if (left_ == controller) return;
    if (left_) {
        left_->willMoveToParentViewController(nullptr);
        if (left_->isViewLoaded()) left_->view()->removeFromSuperview();
        left_->removeFromParentViewController();
    }
    left_ = controller;
    if (left_) {
        addChildViewController(left_);
        left_->didMoveToParentViewController(self);
    }
}

void DrawerController::setMaximumLeftDrawerWidth(double width) {
    maximumLeftWidth_ = std::max(0.0, width);
    // An open drawer follows its new width at once: open at 280 and set to 300, the centre moves
    // to 300. A closed one keeps offset 0.
    if (openSide_ == DrawerSide::Left) offset_ = maximumLeftWidth_;
    layoutContent();
}

double DrawerController::visibleLeftDrawerWidth() const { return offset_; }

// layoutContent leaves the centre's view out until showsChildScreens() holds, so the layout is run
// again at this point to attach it.
void DrawerController::willShowChildScreens() { layoutContent(); }

void DrawerController::layoutContent() {
    if (!isViewLoaded() || !centerContainer_) return;
    auto container = view();
    const gfx::Rect b = container->bounds();
    centerContainer_->setFrame({offset_, 0, b.width(), b.height()});
    if (center_ && showsChildScreens()) {
        auto content = center_->view();
        if (content->superview() != centerContainer_) centerContainer_->addSubview(content);
        content->setFrame(centerContainer_->bounds());
        // While any part of the drawer shows, the centre's content takes no touches. The tap
        // recognizer sits on centerContainer_, outside that content, so it can still close the
        // drawer.
        content->setUserInteractionEnabled(offset_ <= 0);
    }
    if (left_ && left_->isViewLoaded()) {
        auto drawer = left_->view();
        // The offset test covers an opening drag, during which openSide_ is still None. The drawer
        // goes below centerContainer_ so that the centre slides off it, and it is not removed
        // here: closeDrawerAnimated does that after the slide.
        if (offset_ > 0 || openSide_ == DrawerSide::Left) {
            if (drawer->superview() != container) container->insertSubviewBelowSubview(drawer, centerContainer_);
            drawer->setFrame({0, 0, maximumLeftWidth_, b.height()});
        }
    }
    if (tap_) tap_->setEnabled(openSide_ != DrawerSide::None);
}

void DrawerController::moveCenter(double offset, bool animated, std::function<void()> done) {
    // A new move replaces a pending one. Cancelling the posted task keeps the earlier callback
    // from running after the new target is set.
    if (pending_) fnd::RunLoop::main().cancel(std::exchange(pending_, 0));
    const double distance = std::abs(offset - offset_);
    // The target is stored before the animation, so visibleLeftDrawerWidth() reports the final
    // value from the start of the slide.
    offset_ = offset;
    if (!animated || distance <= 0 || !isViewLoaded()) {
        animating_ = false;
        layoutContent();
        done();
        return;
    }
    // A full 280 point slide takes 280 / 840 = 0.33 s. Below 126 points the minimum applies: 84
    // points would take 0.1 s and get 0.15 s.
    const double duration = std::max(0.15, distance / kAnimationVelocity);
    animating_ = true;
    std::weak_ptr<DrawerController> weak = sharedAs<DrawerController>();
    View::animate(duration, [weak] {
        if (auto self = weak.lock()) self->layoutContent();
    });
    pending_ = fnd::RunLoop::main().postAfter(duration, [weak, done = std::move(done)] {
        auto self = weak.lock();
        if (!self) return;
        self->pending_ = 0;
        self->animating_ = false;
        done();
    });
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, Completion completion) {
    // Only the left side can open; Right, None or a missing drawer controller reports false.
    if (side != DrawerSide::Left || !left_) {
        if (completion) completion(false);
        return;
    }
    if (openSide_ == DrawerSide::Left && !animating_) {
        if (completion) completion(true);
        return;
    }
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // Loads the drawer's view now, because layoutContent skips a drawer whose view isn't loaded.
    left_->view();
    openSide_ = DrawerSide::Left;
    if (visible) left_->beginAppearanceTransition(true, animated);
    // The callback keeps this controller itself, so the end call reaches the one that got the
    // begin call even if left_ is replaced during the slide.
    auto drawer = left_;
    moveCenter(maximumLeftWidth_, animated, [drawer, visible, completion] {
        if (visible) drawer->endAppearanceTransition();
        if (completion) completion(true);
    });
}

void DrawerController::closeDrawerAnimated(bool animated, Completion completion) {
    if (openSide_ == DrawerSide::None && offset_ <= 0) {
        if (completion) completion(true);
        return;
    }
    const bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // With openSide_ None and the target offset 0, layoutContent no longer touches the drawer's
    // view. It stays visible under the returning centre until the callback below removes it.
    openSide_ = DrawerSide::None;
    auto drawer = left_;
    if (visible && drawer) drawer->beginAppearanceTransition(false, animated);
    std::weak_ptr<DrawerController> weak = sharedAs<DrawerController>();
    moveCenter(0, animated, [weak, drawer, visible, completion] {
        if (drawer && drawer->isViewLoaded()) drawer->view()->removeFromSuperview();
        if (visible && drawer) drawer->endAppearanceTransition();
        if (auto self = weak.lock()) self->layoutContent();
        if (completion) completion(true);
    });
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, Completion completion) {
    if (openSide_ == DrawerSide::None) {
        openDrawerSide(side, animated, std::move(completion));
    } else {
        closeDrawerAnimated(animated, std::move(completion));
    }
}

bool DrawerController::panMayBegin() const {
    auto container = isViewLoaded() ? view_ : nullptr;
    if (!container || animating_) return false;
    const gfx::Point t = pan_->translationInView(container);
    const gfx::Point at = pan_->locationInView(container);
    // Translation is subtracted to find where the touch began, since the finger has moved by now.
    // A finger at x 30 after moving 15 started at 15, inside the 20 point edge zone.
    const gfx::Point start{at.x - t.x, at.y - t.y};
    if (std::abs(t.x) < std::abs(t.y)) return false;  // vertical pans belong to the content
    if (openSide_ == DrawerSide::None) {
        return left_ && t.x > 0 &&
               ((openMask_ & OpenDrawerGestureModes::PanningCenterView) ||
                ((openMask_ & OpenDrawerGestureModes::BezelPanningCenterView) && start.x < 20) ||
                ((openMask_ & OpenDrawerGestureModes::PanningNavigationBar) && start.y < 64));
    }
    // With the drawer open, any one of the panning modes permits the pan, wherever it starts and
    // whichever way it goes.
    return (closeMask_ & (CloseDrawerGestureModes::PanningCenterView | CloseDrawerGestureModes::PanningDrawerView |
                          CloseDrawerGestureModes::BezelPanningCenterView | CloseDrawerGestureModes::PanningNavigationBar)) != 0;
}

void DrawerController::handlePan() {
    auto container = view();
    const gfx::Point t = pan_->translationInView(container);
    switch (pan_->state()) {
    case GestureRecognizerState::Began: {
        panActive_ = true;
        panStartOffset_ = offset_;
        panOpening_ = openSide_ == DrawerSide::None;
        // left_ is set here, as panMayBegin refuses an opening pan without it. Loading its view
        // lets layoutContent show it from the first drag step.
        if (panOpening_) left_->view();
        break;
    }
    case GestureRecognizerState::Changed:
        if (!panActive_) return;
        // Measured from the offset at the start, so steps don't add up errors. From 0, a drag of
        // 300 stops at the default width 280.
        offset_ = std::clamp(panStartOffset_ + t.x, 0.0, maximumLeftWidth_);
        layoutContent();
        break;
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
        if (!panActive_) return;
        panActive_ = false;
        const double v = pan_->velocityInView(container).x;
        // The release direction wins over the position; only at zero speed does the half count,
        // where 150 of 280 opens and 140 closes. A cancelled pan goes back to the state it started
        // from.
        bool open = v > 0 ? true : v < 0 ? false : offset_ > maximumLeftWidth_ / 2;
        if (pan_->state() == GestureRecognizerState::Cancelled) open = !panOpening_;
        if (open) {
            openSide_ = DrawerSide::None;  // let the opening run its appearance calls
            openDrawerSide(DrawerSide::Left, true);
        } else {
            // Marks the drawer open so that closeDrawerAnimated doesn't return early when the drag
            // already ended at offset 0; its callback must still remove the drawer's view.
            openSide_ = DrawerSide::Left;
            closeDrawerAnimated(true);
        }
        break;
    }
    default:
        break;
    }
}

void DrawerController::handleTap() {
    if (openSide_ == DrawerSide::None || tap_->state() != GestureRecognizerState::Ended) return;
    // Measured in the root view, so the 64 point strip is at the top of the whole container. A tap
    // at y 200 closes only with TapCenterView.
    const bool navBarTap = tap_->locationInView(view()).y < 64;
    if ((closeMask_ & CloseDrawerGestureModes::TapCenterView) ||
        (navBarTap && (closeMask_ & CloseDrawerGestureModes::TapNavigationBar)))
        closeDrawerAnimated(true);
}

}  // namespace ui
