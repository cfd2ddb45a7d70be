/*
 * Turns driver calls such as a tap or a drag into touch events, and manages the key window and the
 * root controller's view. touchDown() hit-tests a point and adds a touch to touches_; moves, lifts
 * and cancels update that same object, and dispatch() sends the whole set to the touch dispatcher,
 * then drops finished touches. The composed gestures are built from these steps. The key window
 * and the application responder sit in process-wide weak slots, so neither is kept alive here.
 */
#include "platform/ui/core/Window.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/core/ScreenMetrics.h"
#include "platform/ui/gesture/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Held weakly: once the key window is destroyed, lock() yields null and there is no key window.
std::weak_ptr<Window>& keyWindowSlot() {
    static std::weak_ptr<Window> slot;
    return slot;
}

std::weak_ptr<Responder>& applicationResponderSlot() {
    static std::weak_ptr<Responder> slot;
    return slot;
}

constexpr double kTapInterval = 0.35;
constexpr double kTapDistance = 10;

double now() { return fnd::Clock::current().uptime(); }

bool ignoringInteraction() { return Application::sharedApplication().isIgnoringInteractionEvents(); }

}  // namespace

Window::Window() : dispatcher_(std::make_shared<TouchDispatcher>()) {}

Window::~Window() {
    // Callers of touchDown() may still hold these touches, so they are finished as well as
    // dropped, after the dispatcher has shut down.
    dispatcher_->shutdown();
    for (const auto& t : touches_) t->finish();
}

std::shared_ptr<Window> Window::create(const gfx::Rect& frame) { return View::make<Window>(frame); }

std::shared_ptr<Window> Window::create() { return create(defaultWindowFrame()); }

void Window::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    window_ = sharedAs<Window>();
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() { keyWindowSlot() = sharedAs<Window>(); }

bool Window::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

std::shared_ptr<Window> Window::keyWindow() { return keyWindowSlot().lock(); }

void Window::resetForTesting() {
    keyWindowSlot().reset();
    applicationResponderSlot().reset();
}

void Window::setApplicationResponder(std::weak_ptr<Responder> responder) {
    applicationResponderSlot() = std::move(responder);
}

// An owning controller comes before the application's responder; the result is null when there is
// neither, or when the registered one has expired.
std::shared_ptr<Responder> Window::nextResponder() const {
    if (auto controller = owningController()) return controller;
    return applicationResponderSlot().lock();
}

void Window::setRootViewController(std::shared_ptr<Responder> controller) {
    if (controller == rootViewController_) return;
    // This local keeps the old controller alive until the function returns, while the member is
    // already null during the removal of its view.
    const auto old = std::move(rootViewController_);
    if (old) {
        if (auto oldView = old->viewForRootInstallation()) {
            // The old view may have been moved elsewhere since; it is taken out only if it is
            // still a direct child of this window.
            if (oldView->superview().get() == this) oldView->removeFromSuperview();
        }
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    if (auto view = rootViewController_->viewForRootInstallation()) {
        view->setFrame(bounds());
        view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        addSubview(view);
        rootViewController_->rootViewDidMoveToWindow();
    }
}

// ---- Touch delivery ----

void Window::sendEvent(const Event& event) { dispatcher_->sendEvent(event); }

// Marks every touch but `changed` as Stationary and sends them all in one event. Finished touches
// are erased after delivery, so handlers still see them; `self` keeps the window alive if a
// handler releases it.
void Window::dispatch(const std::shared_ptr<Touch>& changed) {
    const auto self = sharedAs<Window>();
    for (const auto& t : touches_) {
        if (t != changed) t->setPhase(TouchPhase::Stationary);
    }
    sendEvent(Event(changed->timestamp(), touches_));
    std::erase_if(touches_,
                  [](const auto& t) { return t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled; });
}

// The interval runs from the last lift to this touch-down, and both limits are inclusive. After a
// single tap lifted at 2.0 s at (50, 50), a touch at 2.3 s at (56, 58) is 10 away and gets count
// 2; at 2.4 s it would get 1.
int Window::tapCountFor(gfx::Point point, double time) {
    const double dx = point.x - lastTapPoint_.x, dy = point.y - lastTapPoint_.y;
    if (time - lastTapTime_ <= kTapInterval && std::hypot(dx, dy) <= kTapDistance) return lastTapCount_ + 1;
    return 1;
}

std::shared_ptr<Touch> Window::touchDown(gfx::Point point) {
    if (ignoringInteraction()) return nullptr;
    const double t = now();
    // The view is chosen once, at touch-down; later moves do not hit-test again.
    auto hit = hitTest(point, nullptr);
    auto touch = std::make_shared<Touch>(sharedAs<Window>(), std::move(hit), point, t, tapCountFor(point, t));
    touches_.push_back(touch);
    dispatch(touch);
    return touch;
}

void Window::touchMove(const std::shared_ptr<Touch>& touch, gfx::Point point) {
    // A touch that has ended, was cancelled or belongs to another window is not in touches_ and is
    // ignored.
    if (!touch || std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    touch->update(TouchPhase::Moved, point, now());
    dispatch(touch);
}

void Window::touchUp(const std::shared_ptr<Touch>& touch) {
    if (touch) touchUp(touch, touch->locationInWindow());
}

void Window::touchUp(const std::shared_ptr<Touch>& touch, gfx::Point point) {
    if (!touch || std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    const double t = now();
    touch->update(TouchPhase::Ended, point, t);
    // Recorded before dispatch, so a touch that a handler starts during delivery already counts
    // from this lift.
    lastTapPoint_ = point;
    lastTapTime_ = t;
    lastTapCount_ = touch->tapCount();
    dispatch(touch);
}

void Window::touchCancel(const std::shared_ptr<Touch>& touch) {
    if (!touch || std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) return;
    touch->update(TouchPhase::Cancelled, touch->locationInWindow(), now());
    dispatch(touch);
}

void Window::tap(gfx::Point point) {
    if (auto touch = touchDown(point)) touchUp(touch, point);
}

void Window::tap(const std::shared_ptr<View>& view) {
    if (!view) return;
    const gfx::Rect b = view->bounds();
    // The touch goes to whatever hitTest() finds at that point, which may be a view lying in front
    // of `view`.
    tap(view->convertPointToView(b.center(), this));
}

namespace {

gfx::Point lerp(gfx::Point a, gfx::Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

void Window::drag(gfx::Point from, gfx::Point to, double duration, int steps) {
    steps = std::max(1, steps);
    auto touch = touchDown(from);
    if (!touch) return;
    for (int i = 1; i <= steps; ++i) {
        // With the defaults, each of the 10 steps advances 0.05 s and then moves a tenth of the
        // way. If something cancels the touch meanwhile, the remaining moves and the lift do
        // nothing.
        fnd::RunLoop::main().advance(duration / steps);
        touchMove(touch, lerp(from, to, static_cast<double>(i) / steps));
    }
    fnd::RunLoop::main().advance(0.1);
    touchUp(touch, to);
}

void Window::fling(gfx::Point from, gfx::Point to, double duration, int steps) {
    steps = std::max(1, steps);
    auto touch = touchDown(from);
    if (!touch) return;
    for (int i = 1; i <= steps; ++i) {
        fnd::RunLoop::main().advance(duration / steps);
        touchMove(touch, lerp(from, to, static_cast<double>(i) / steps));
    }
    touchUp(touch, to);
}

void Window::longPress(gfx::Point point, double duration) {
    auto touch = touchDown(point);
    if (!touch) return;
    fnd::RunLoop::main().advance(duration);
    touchUp(touch, point);
}

void Window::pinch(gfx::Point center, double fromDistance, double toDistance, double duration, int steps) {
    steps = std::max(1, steps);
    auto at = [&](double d, int side) { return gfx::Point{center.x + side * d / 2, center.y}; };
    auto a = touchDown(at(fromDistance, -1));
    auto b = touchDown(at(fromDistance, 1));
    // Lifts whichever finger did land, so that it does not stay in touches_; touchUp() ignores the
    // null one.
    if (!a || !b) {
        touchUp(a);
        touchUp(b);
        return;
    }
    for (int i = 1; i <= steps; ++i) {
        fnd::RunLoop::main().advance(duration / steps);
        const double d = fromDistance + (toDistance - fromDistance) * i / steps;
        // Each finger is its own event, so recognisers see a half step in between: going from 40
        // to 100 in 6 steps, the distance is 45 after the first finger moves and 50 after the
        // second.
        touchMove(a, at(d, -1));
        touchMove(b, at(d, 1));
    }
    touchUp(a);
    touchUp(b);
}

}  // namespace ui
