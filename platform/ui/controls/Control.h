#pragma once

#include "platform/ui/controls/ControlTypes.h"
#include "platform/ui/core/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

// The base of the controls: enabled, selected and highlighted state, target-action for
// control events, and tracking of the touch sequence the window delivers.
//
// Tracking (see platform/ui/README.md, "Control tracking"): touch-down highlights the control
// and sends TouchDown (and TouchDownRepeat for a second tap); every move sends TouchDragInside
// or TouchDragOutside, and TouchDragEnter / TouchDragExit when the finger crosses the edge of
// the bounds grown by 70 points on every side, the control staying highlighted while inside;
// lifting sends TouchUpInside or TouchUpOutside by the same test; a cancelled sequence sends
// TouchCancel. A disabled control takes the touches (they do not reach the views below) but
// tracks nothing.
//
// Actions are std::function with an owner held weakly; an action whose owner is gone is
// skipped. Actions run in the order they were added.
class Control : public View {
public:
    using Action = std::function<void(Control& sender, const Event* event)>;
    using ActionId = std::uint64_t;

    // How far outside the bounds a touch still counts as inside.
    static constexpr double kTouchInsideMargin = 70;

    // A plain control (a transparent catcher of taps, for instance).
    static std::shared_ptr<Control> create(const gfx::Rect& frame = {}) { return make<Control>(frame); }

    std::string className() const override { return "UIControl"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The state bits now.
    ControlState state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // Target-action. `owner` is held weakly; the forms without an owner always run.
    ActionId addTarget(std::weak_ptr<const void> owner, Action action, ControlEvents events);
    ActionId addTarget(std::weak_ptr<const void> owner, std::function<void(Control&)> action, ControlEvents events);
    ActionId addTarget(std::weak_ptr<const void> owner, std::function<void()> action, ControlEvents events);
    ActionId addTarget(Action action, ControlEvents events);
    ActionId addTarget(std::function<void(Control&)> action, ControlEvents events);
    ActionId addTarget(std::function<void()> action, ControlEvents events);
    // Removes `owner`'s actions for any of `events` (every owner's for nullptr).
    void removeTarget(const void* owner, ControlEvents events = ControlEvent::AllEvents);
    void removeAction(ActionId id);
    // The events that have at least one live action.
    ControlEvents allControlEvents() const;
    bool hasActionsForControlEvents(ControlEvents events) const;
    std::size_t actionCount() const;

    // Runs the actions registered for any of `events`.
    void sendActionsForControlEvents(ControlEvents events);
    void sendActionsForControlEvents(ControlEvents events, const Event* event);

    // Tracking hooks for subclasses; the defaults continue tracking.
    virtual bool beginTrackingWithTouch(Touch& touch, const Event* event);
    virtual bool continueTrackingWithTouch(Touch& touch, const Event* event);
    virtual void endTrackingWithTouch(Touch* touch, const Event* event);
    virtual void cancelTrackingWithEvent(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    friend class View;
    Control() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    // Called after any of enabled, selected or highlighted changed.
    virtual void stateDidChange() {}
    // Whether `point` (bounds coordinates) counts as inside for tracking.
    bool isInsideForTracking(gfx::Point point) const;
    // True for a one-finger single-tap recogniser attached to another view: the controls whose
    // default action is a tap (buttons, switches, segmented and page controls) keep such taps
    // from an ancestor's recogniser by answering false to gestureRecognizerShouldBegin.
    bool isAncestorSingleTap(const GestureRecognizer& recognizer) const;

private:
    struct Target {
        ActionId id;
        std::weak_ptr<const void> owner;
        bool hasOwner;
        Action action;
        ControlEvents events;
    };
    ActionId add(std::weak_ptr<const void> owner, bool hasOwner, Action action, ControlEvents events);
    std::shared_ptr<Touch> trackedTouch(const TouchSet& touches) const;

    std::vector<Target> targets_;
    ActionId nextId_ = 1;
    std::weak_ptr<Touch> touch_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
};

}  // namespace ui
