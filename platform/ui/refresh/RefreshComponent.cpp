/*
 * Connects a refresh control to its scroll view and drives its state, label and inset animation.
 * Moving into a scroll view stores it and calls placeIn(); entering a window starts observation.
 * Geometry changes, pan changes and display link frames then all meet in tick(), which advances a
 * running inset animation before it calls scrollViewChanged(). State changes go through the
 * virtual setState(), where subclasses add their own effects.
 */
#include "platform/ui/refresh/RefreshComponent.h"

#include "platform/foundation/Clock.h"
#include "platform/ui/animation/DisplayLink.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

namespace ui {

void RefreshComponent::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(std::nullopt);
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    stateLabel_ = Label::create();
    stateLabel_->setFont(gfx::Font::boldSystemFont(14));
    stateLabel_->setTextColor(gfx::Color::rgb255(90, 90, 90));
    stateLabel_->setTextAlignment(gfx::TextAlignment::Center);
    stateLabel_->setBackgroundColor(std::nullopt);
    stateLabel_->setAutoresizingMask(Autoresizing::FlexibleWidth);
    addSubview(stateLabel_);
}

void RefreshComponent::layoutSubviews() {
    View::layoutSubviews();
    // The label takes the full bounds only while it has no width; afterwards its flexible width
    // mask follows the control.
    if (stateLabel_->frame().size.width == 0) stateLabel_->setFrame(bounds());
}

void RefreshComponent::setTitle(const std::string& title, RefreshState state) {
    titles_[state] = title;
    updateStateLabel();
}

std::string RefreshComponent::titleForState(RefreshState state) const {
    const auto found = titles_.find(state);
    return found == titles_.end() ? std::string() : found->second;
}

void RefreshComponent::setStateLabelColor(const gfx::Color& color) { stateLabel_->setTextColor(color); }

bool RefreshComponent::isStateLabelHidden() const { return stateLabel_->isHidden(); }

void RefreshComponent::setStateLabelHidden(bool hidden) {
    stateLabel_->setHidden(hidden);
    setNeedsLayout();
}

void RefreshComponent::updateStateLabel() { stateLabel_->setText(titleForState(state_)); }

// Only stores the state and shows its title. The subclasses' overrides call this first, then run
// the block or change insets.
void RefreshComponent::setState(RefreshState state) {
    state_ = state;
    updateStateLabel();
}

void RefreshComponent::beginRefreshing() {
    if (isRefreshing()) return;
    setState(RefreshState::Refreshing);
}

void RefreshComponent::endRefreshing() {
    // A footer already told that there is no more data keeps that state if endRefreshing() is
    // called as well.
    if (state_ == RefreshState::NoMoreData) return;
    setState(RefreshState::Idle);
}

void RefreshComponent::runRefreshingBlock() {
    // The block may release the last outside reference to this control, so one is held until it
    // returns.
    auto keepAlive = sharedAs<RefreshComponent>();
    if (refreshingBlock_) refreshingBlock_();
}

void RefreshComponent::willMoveToSuperview(const std::shared_ptr<View>& newSuperview) {
    View::willMoveToSuperview(newSuperview);
    // Must come before scrollView_ is replaced, since the observer is removed from the scroll view
    // stored there.
    stopObserving();
    scrollView_ = std::dynamic_pointer_cast<ScrollView>(newSuperview);
    if (const auto scroll = scrollView_.lock()) {
        scroll->setAlwaysBounceVertical(true);
        // scrollView_ is already set here, as placeIn() may use scrollView() to change the inset.
        placeIn(*scroll);
    }
}

void RefreshComponent::didMoveToWindow() {
    View::didMoveToWindow();
    if (window() && scrollView()) {
        startObserving();
    } else {
        stopObserving();
    }
}

void RefreshComponent::startObserving() {
    const auto scroll = scrollView();
    if (!scroll) return;
    std::weak_ptr<RefreshComponent> weak = sharedAs<RefreshComponent>();
    scroll->addGeometryObserver(weak, [weak] {
        if (const auto self = weak.lock()) self->tick();
    });
    // stopObserving() removes the geometry observer but leaves the pan target, so the flag
    // prevents a second target when the control returns to a window.
    if (!panObserved_) {
        panObserved_ = true;
        scroll->panGestureRecognizer()->addTarget(weak, [weak](GestureRecognizer&) {
            if (const auto self = weak.lock()) self->tick();
        });
    }
    // An animation interrupted by leaving the window goes on here. Its start time is unchanged, so
    // the time spent away counts towards its duration.
    if (insetAnimation_) startFrames();
}

void RefreshComponent::stopObserving() {
    if (const auto scroll = scrollView()) scroll->removeGeometryObserver(this);
    stopFrames();
}

// Frames run only while an inset animation is under way; offset changes arrive through
// the scroll view's geometry observer.
void RefreshComponent::startFrames() {
    if (link_) return;
    link_ = DisplayLink::displayLinkWithTarget(weak_from_this(), [this](DisplayLink&) { tick(); });
    link_->addToRunLoop();
}

void RefreshComponent::stopFrames() {
    if (link_) link_->invalidate();
    link_.reset();
}

void RefreshComponent::tick() {
    const auto scroll = scrollView();
    if (!scroll || ticking_) return;
    // Changing the inset below notifies the geometry observer again.
    ticking_ = true;
    // Callbacks below may drop the last outside reference, yet ticking_ is still written at the
    // end.
    auto keepAlive = sharedAs<RefreshComponent>();
    if (insetAnimation_) {
        const InsetAnimation& a = *insetAnimation_;
        const double t = a.duration <= 0 ? 1 : std::clamp((fnd::Clock::current().uptime() - a.start) / a.duration, 0.0, 1.0);
        gfx::EdgeInsets inset = scroll->contentInset();
        // Eases out, fast at first. Halfway through an animation from 0 to 54, t is 0.5, eased is
        // 0.75 and the inset is 40.5. Only the animated edge is replaced; the other keeps its
        // current value.
        const double eased = 1 - (1 - t) * (1 - t);
        (a.top ? inset.top : inset.bottom) = a.from + (a.to - a.from) * eased;
        scroll->setContentInset(inset);
        if (t >= 1) {
            // The callback is moved out and the animation cleared before it runs, so it can start
            // another animation. ticking_ is lowered meanwhile so that changes made by the
            // callback can tick too.
            auto done = std::move(insetAnimation_->done);
            insetAnimation_.reset();
            stopFrames();
            ticking_ = false;
            if (done) done();
            ticking_ = true;
        }
    }
    scrollViewChanged(*scroll);
    ticking_ = false;
}

void RefreshComponent::animateInset(bool top, double value, double duration, std::function<void()> done) {
    const auto scroll = scrollView();
    if (!scroll) return;
    if (insetAnimation_) {
        // Finish the running one at its end value first.
        gfx::EdgeInsets inset = scroll->contentInset();
        (insetAnimation_->top ? inset.top : inset.bottom) = insetAnimation_->to;
        scroll->setContentInset(inset);
        insetAnimation_.reset();
    }
    // Read again after any running animation has been dealt with, so the new one starts from the
    // inset now in place.
    const gfx::EdgeInsets inset = scroll->contentInset();
    const double from = top ? inset.top : inset.bottom;
    // Without a window no frames are started, so the value is set directly, as it is for no
    // duration or no change. In this case done runs before the function returns.
    if (!window() || duration <= 0 || from == value) {
        gfx::EdgeInsets changed = inset;
        (top ? changed.top : changed.bottom) = value;
        scroll->setContentInset(changed);
        if (done) done();
        return;
    }
    insetAnimation_ = std::make_unique<InsetAnimation>(
        InsetAnimation{top, from, value, fnd::Clock::current().uptime(), duration, std::move(done)});
    startFrames();
}

}  // namespace ui
