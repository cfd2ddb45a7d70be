#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/core/Event.h"
#include "platform/ui/core/Touch.h"
#include "platform/ui/core/ViewTypes.h"
#include "platform/ui/gesture/GestureRecognizerDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class TouchDispatcher;
class View;

enum class GestureRecognizerState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

// The base of the gesture recognisers. Attached to a view (View::addGestureRecognizer), a
// recogniser receives the touches hit in that view or below it before the view does (see
// platform/ui/README.md, "Touch and gesture delivery").
//
// Actions: target-action pairs, each an std::function plus an owner held weakly; an action
// whose owner is gone is skipped. Actions run on Began, Changed, Ended (Recognized) and
// Cancelled.
//
// Subclasses implement touchesBegan/Moved/Ended/Cancelled and reset(), and move the state
// with setState(); the base applies the platform's rules (failure requirements, delegate
// should-begin, exclusivity with other recognisers) to each move out of Possible.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using State = GestureRecognizerState;
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    virtual const char* className() const = 0;

    void addTarget(std::weak_ptr<const void> owner, Action action);
    // An action without an owner (always runs).
    void addTarget(Action action);
    // Removes the actions of `owner` (all actions for nullptr).
    void removeTarget(const void* owner);

    State state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }

    bool isEnabled() const { return enabled_; }
    // Disabling cancels a recognised gesture in progress (Cancelled, actions run) and makes a
    // possible one fail; a disabled recogniser receives no touches.
    void setEnabled(bool enabled);

    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    // On: once recognised, the view's touches are cancelled and no more delivered to it.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    // On: touch-down reaches the view only after this recogniser failed.
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    // On (the default): touch-up reaches the view only once this recogniser has failed or
    // recognised.
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }

    // This recogniser does not leave Possible until `other` fails; it fails when `other`
    // recognises. `other` is held weakly.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centroid of the touches (their last positions) in `view`'s coordinates.
    virtual gfx::Point locationInView(ViewRef view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    gfx::Point locationOfTouch(std::size_t index, ViewRef view) const;

    // Overridable exclusivity (the defaults: every recogniser may prevent and be prevented).
    virtual bool canPreventGestureRecognizer(const GestureRecognizer&) const { return true; }
    virtual bool canBePreventedByGestureRecognizer(const GestureRecognizer&) const { return true; }

    // ---- Used by the touch dispatcher and views ----
    void attachToView(const std::shared_ptr<View>& view);
    void detachFromView();
    void deliverTouches(TouchPhase phase, const TouchSet& touches, const Event& event);
    // Ends the gesture when all its touches are gone: terminal states go back to Possible.
    void resetIfFinished();
    bool hasPendingRecognition() const { return pending_.has_value(); }
    bool tracksTouch(const Touch& touch) const;
    bool isActive() const { return state_ == State::Began || state_ == State::Changed; }
    bool shouldReceiveTouch(Touch& touch);
    // A required recogniser changed state: retry a pending recognition or fail.
    void requirementChanged();
    void setDispatcher(std::weak_ptr<TouchDispatcher> dispatcher) { dispatcher_ = std::move(dispatcher); }
    const std::vector<std::weak_ptr<GestureRecognizer>>& failureRequirements() const { return requirements_; }
    // Ends the gesture from outside (a removed view, a disabled recogniser).
    void cancelGesture();
    // Forces Failed (used when another recogniser prevents this one).
    void fail();
    // Stops tracking `touch` (it ended, or this recogniser leaves the gesture).
    void forgetTouch(const Touch& touch);
    // True from the first touch received until the recogniser is back in Possible.
    bool isInGesture() const { return inGesture_; }
    // For a recogniser this one requires to fail: counts as failed / recognised.
    bool countsAsFailed() const;
    bool countsAsRecognized() const;

protected:
    GestureRecognizer() = default;
    void initWithTarget(std::weak_ptr<const void> owner, Action action);

    virtual void touchesBegan(const TouchSet&, const Event&) {}
    virtual void touchesMoved(const TouchSet&, const Event&) {}
    virtual void touchesEnded(const TouchSet&, const Event&) {}
    virtual void touchesCancelled(const TouchSet&, const Event&) { setState(State::Cancelled); }
    // Clears the subclass's per-gesture state; called on the way back to Possible.
    virtual void reset() {}

    // Moves the state; moves out of Possible are checked against the rules above.
    void setState(State state);
    // Stops receiving `touch`.
    void ignoreTouch(const std::shared_ptr<Touch>& touch);
    const TouchSet& trackedTouches() const { return touches_; }
    // Runs `task` after `delay` seconds on the main loop while this recogniser lives; a
    // reset cancels it.
    void schedule(double delay, std::function<void()> task);
    void cancelScheduled();

private:
    struct Target {
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
        Action action;
    };

    bool tryRecognize(State target);
    void enterState(State state);
    void sendActions();
    // True when every requirement counts as failed; `anyRecognized` when one recognised.
    bool requirementsFailed(bool& anyRecognized) const;
    void doReset();
    void updateCentroid();
    std::shared_ptr<TouchDispatcher> dispatcher() const { return dispatcher_.lock(); }

    std::vector<Target> targets_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> requirements_;
    TouchSet touches_;
    std::weak_ptr<TouchDispatcher> dispatcher_;
    State state_ = State::Possible;
    std::optional<State> pending_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    bool inGesture_ = false;
    gfx::Point lastCentroid_;  // window coordinates
    std::vector<std::uint64_t> scheduled_;
};

}  // namespace ui
