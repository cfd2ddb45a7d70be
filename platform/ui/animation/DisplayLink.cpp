/*
 * Drives a repeating timer that calls an action on each tick. Adding, removing, pausing and
 * changing the interval all go through restartTimer, which drops the old timer and makes a new one
 * only while the link is valid, added and not paused, so these calls may come in any order. The
 * timer reaches the link through a weak pointer and does not keep it alive.
 */
#include "platform/ui/animation/DisplayLink.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Timer.h"

namespace ui {

DisplayLink::DisplayLink(std::weak_ptr<const void> target, bool hasTarget, Action action)
    : target_(std::move(target)),
      hasTarget_(hasTarget),
      action_(std::move(action)),
      userInfo_(std::make_unique<fnd::Json>()) {}

DisplayLink::~DisplayLink() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<DisplayLink> DisplayLink::displayLinkWithTarget(std::weak_ptr<const void> target, Action action) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(target), true, std::move(action)));
}

std::shared_ptr<DisplayLink> DisplayLink::create(Action action) {
    return std::shared_ptr<DisplayLink>(new DisplayLink({}, false, std::move(action)));
}

void DisplayLink::addToRunLoop() {
    if (!valid_ || added_) return;
    added_ = true;
    restartTimer();
}

// Unlike invalidate, this keeps the action, so the link can be added again.
void DisplayLink::removeFromRunLoop() {
    added_ = false;
    restartTimer();
}

void DisplayLink::invalidate() {
    if (!valid_) return;
    valid_ = false;
    added_ = false;
    // Releasing the action also releases what it captured, which breaks the cycle when the action
    // holds this link.
    action_ = nullptr;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    restartTimer();
}

void DisplayLink::setFrameInterval(int interval) {
    if (interval < 1 || interval == frameInterval_) return;
    frameInterval_ = interval;
    restartTimer();
}

const fnd::Json& DisplayLink::userInfo() const { return *userInfo_; }

void DisplayLink::setUserInfo(const fnd::Json& info) { *userInfo_ = info; }

void DisplayLink::restartTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!valid_ || !added_ || paused_) return;
    const std::weak_ptr<DisplayLink> weak = weak_from_this();
    // A frame interval of 2 gives a call every 1/30 s.
    timer_ = fnd::Timer::scheduled(kFrameDuration * frameInterval_, true, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->frame();
    });
}

void DisplayLink::frame() {
    if (!valid_ || !action_) return;
    // An empty weak pointer also reports expired, so hasTarget_ tells a link made without a target
    // from one whose target is gone.
    if (hasTarget_ && target_.expired()) {
        // The target is gone: the link stops, as a link whose target was released would.
        invalidate();
        return;
    }
    timestamp_ = fnd::Clock::current().uptime();
    // The action may invalidate the link or drop its last outside reference; self and the local
    // copy keep both alive until the call returns.
    const auto self = shared_from_this();
    const Action action = action_;
    action(*this);
}

}  // namespace ui
