#pragma once

#include "platform/ui/core/View.h"

#include <memory>

namespace ui {

class TouchDispatcher;

// Window levels (the platform's values).
inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

// The root of a view tree on screen. It delivers touches (sendEvent) to gesture recognisers
// and views, holds the root view controller, and offers the drivers that tests and the
// desktop window use to touch the screen. Its default frame is the main screen's bounds.
class Window : public View {
public:
    static std::shared_ptr<Window> create(const gfx::Rect& frame);
    static std::shared_ptr<Window> create();
    ~Window() override;

    std::string className() const override { return "UIWindow"; }

    // Key window: the one that gets keyboard input; at most one per process.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }

    // The root view controller (any responder whose viewForRootInstallation() gives a view).
    // Setting one removes the old root's view and installs the new one's as a subview filling
    // the window (flexible width and height). Replacing releases the old controller.
    std::shared_ptr<Responder> rootViewController() const { return rootViewController_; }
    template <class T>
    std::shared_ptr<T> rootViewControllerAs() const {
        return std::dynamic_pointer_cast<T>(rootViewController_);
    }
    void setRootViewController(std::shared_ptr<Responder> controller);

    // Next responder after the window: the application's responder, when one is registered.
    std::shared_ptr<Responder> nextResponder() const override;
    static void setApplicationResponder(std::weak_ptr<Responder> responder);

    // Delivers a touch event: to the touches' gesture recognisers first, then (unless a
    // recogniser delays or cancels them) to the touches' views.
    void sendEvent(const Event& event);

    // ---- Touch drivers (points in window coordinates) ----
    // Each returns or takes the touch object of the finger; timestamps come from the clock.
    // Nothing is delivered while the application ignores interaction events.
    std::shared_ptr<Touch> touchDown(gfx::Point point);
    void touchMove(const std::shared_ptr<Touch>& touch, gfx::Point point);
    void touchUp(const std::shared_ptr<Touch>& touch);
    void touchUp(const std::shared_ptr<Touch>& touch, gfx::Point point);
    void touchCancel(const std::shared_ptr<Touch>& touch);
    // Down and up at once at one point (a second tap soon after, nearby, counts as a double tap).
    void tap(gfx::Point point);
    // Taps the centre of `view`.
    void tap(const std::shared_ptr<View>& view);
    // Down at `from`, `steps` moves to `to` spread over `duration` seconds (advancing the
    // clock before each), a still hold of 0.1 s, then up: a drag that ends without speed.
    void drag(gfx::Point from, gfx::Point to, double duration = 0.5, int steps = 10);
    // The same without the final hold: the finger leaves while moving.
    void fling(gfx::Point from, gfx::Point to, double duration = 0.1, int steps = 5);
    // Down, hold `duration` seconds (advancing the clock), up.
    void longPress(gfx::Point point, double duration = 1.0);
    // Two fingers about `center`, their distance going from `fromDistance` to `toDistance`.
    void pinch(gfx::Point center, double fromDistance, double toDistance, double duration = 0.3, int steps = 6);

    // The touches currently down.
    const TouchSet& activeTouches() const { return touches_; }

    static void resetForTesting();

protected:
    friend class View;
    Window();
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void dispatch(const std::shared_ptr<Touch>& changed);
    int tapCountFor(gfx::Point point, double time);

    std::shared_ptr<Responder> rootViewController_;
    std::shared_ptr<TouchDispatcher> dispatcher_;
    TouchSet touches_;
    double windowLevel_ = kWindowLevelNormal;
    gfx::Point lastTapPoint_;
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
};

}  // namespace ui
