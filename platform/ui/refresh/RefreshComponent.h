#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ui {

class DisplayLink;
class Label;
class ScrollView;

// States of a refresh control (the numbers callers pass to setTitle).
enum class RefreshState {
    Idle = 1,        // at rest
    Pulling = 2,     // pulled past the threshold: releasing starts a refresh
    Refreshing = 3,  // running: the block has been called
    WillRefresh = 4, // a refresh asked for before the control was on screen
    NoMoreData = 5,  // the footer's end state: it no longer triggers
};

// The common part of the pull-down header and the load-more footer: a view placed outside the
// content of a scroll view (see RefreshHeader and RefreshAutoFooter), a state, a state label
// with a title per state, and the block run when a refresh starts.
//
// The control follows its scroll view each frame while the scroll view is in a window (and at
// once when the scroll view's pan gesture changes state), so it reacts alike to finger drags
// (Window::drag, touches) and to the scroll view's drag simulation (beginDrag, dragTo,
// endDrag), on the clock. Content insets it adds are animated over the same frames.
class RefreshComponent : public View {
public:
    using RefreshingBlock = std::function<void()>;

    RefreshState state() const { return state_; }
    void setRefreshingBlock(RefreshingBlock block) { refreshingBlock_ = std::move(block); }

    // Starts a refresh as if the user had pulled (the block runs).
    void beginRefreshing();
    // Ends a refresh; back to Idle (the footer keeps NoMoreData).
    virtual void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }

    // Titles per state; the state label shows the current state's.
    void setTitle(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }
    // The state label's colour (and the time label's in the header).
    virtual void setStateLabelColor(const gfx::Color& color);
    bool isStateLabelHidden() const;
    void setStateLabelHidden(bool hidden);

    std::shared_ptr<ScrollView> scrollView() const { return scrollView_.lock(); }

    // Seconds of the inset animations.
    static constexpr double kFastAnimationDuration = 0.25;
    static constexpr double kSlowAnimationDuration = 0.4;

    void willMoveToSuperview(const std::shared_ptr<View>& newSuperview) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;

protected:
    RefreshComponent() = default;
    void initWithFrame(const gfx::Rect& frame) override;

    virtual void setState(RefreshState state);
    // Called each frame (and on pan changes) while attached to a visible scroll view.
    virtual void scrollViewChanged(ScrollView& scrollView) = 0;
    // Called when attached to a scroll view (place the control).
    virtual void placeIn(ScrollView& scrollView) = 0;
    void runRefreshingBlock();
    // Animates the scroll view's top or bottom inset to `value` over `duration` (frames).
    void animateInset(bool top, double value, double duration, std::function<void()> done = nullptr);
    void updateStateLabel();
    bool isAnimatingInset() const { return insetAnimation_ != nullptr; }

    std::shared_ptr<Label> stateLabel_;
    std::map<RefreshState, std::string> titles_;

private:
    void startObserving();
    void stopObserving();
    void startFrames();
    void stopFrames();
    void tick();

    RefreshState state_ = RefreshState::Idle;
    RefreshingBlock refreshingBlock_;
    std::weak_ptr<ScrollView> scrollView_;
    std::shared_ptr<DisplayLink> link_;
    bool ticking_ = false;
    struct InsetAnimation {
        bool top = true;
        double from = 0;
        double to = 0;
        double start = 0;
        double duration = 0;
        std::function<void()> done;
    };
    std::unique_ptr<InsetAnimation> insetAnimation_;
    bool panObserved_ = false;
};

}  // namespace ui
