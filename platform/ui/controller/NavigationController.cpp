/*
 * Keeps a stack of child screens under one shared bar and changes it in two phases. Push, pop and
 * setViewControllers() first finish a running transition, then change the child list, refresh the
 * bar's items and hand the old and new top to transition(). That records the change in
 * transition_, lays out the new top and begins the appearance calls. finishTransition() makes the
 * closing calls, at once or from a timer. layoutContent() places the bar and the top view for all
 * of these paths.
 */
#include "platform/ui/controller/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ContainerView.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

using NavOp = NavigationControllerDelegate::Op;

// One change in progress, filled by transition() and used up by finishTransition(). Its strong
// pointers keep popped controllers alive until their closing calls are made, even if the caller
// drops them.
struct NavigationController::Transition {
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    std::vector<std::shared_ptr<ViewController>> removed;
    std::vector<std::shared_ptr<ViewController>> added;
    bool animated = false;
    bool visible = false;
    fnd::TaskId timer = 0;
};

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root) {
    auto nav = ViewController::create<NavigationController>();
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return childViewControllers().empty() ? nullptr : childViewControllers().back();
}

// A controller presented by the navigation controller itself wins over one presented by the top
// screen. Only one level of presentation is followed.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) return presented;
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    view();
    return bar_;
}

std::shared_ptr<PanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    view();
    return popGesture_;
}

void NavigationController::loadView() {
    // The closures below hold weak pointers because the controller owns the objects that store
    // them; strong ones would form a cycle.
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    auto container = ContainerView::create(Screen::mainScreen().bounds(), [weakSelf] {
        if (auto self = weakSelf.lock()) self->layoutContent();
    });
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    container->setShouldBegin([weakSelf](GestureRecognizer& recognizer) {
        auto self = weakSelf.lock();
        if (!self || &recognizer != self->popGesture_.get()) return true;
        // Only a rightward pan that starts at the left edge, with something to pop.
        auto view = self->view();
        const gfx::Point t = self->popGesture_->translationInView(view);
        const gfx::Point at = self->popGesture_->locationInView(view);
        // Location minus translation gives where the finger went down: at x 45 after moving 30, it
        // started at 15, within the 20 points. Comparing t.x with |t.y| rejects leftward and
        // mostly vertical pans.
        return self->childViewControllers().size() > 1 && at.x - t.x <= 20 && t.x > std::abs(t.y) && !self->transition_;
    });
    setView(container);
    bar_ = NavigationBar::create({0, kStatusBarHeight, view()->bounds().width(), NavigationBar::kHeight});
    bar_->setAutoresizingMask(Autoresizing::FlexibleWidth);
    std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
    bar_->setBackAction([weak] {
        if (auto self = weak.lock()) self->popViewControllerAnimated(true);
    });
    popGesture_ = PanGestureRecognizer::create(weak, [weak](GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleEdgePan();
    });
    // Controllers added before the view was loaded found no bar in syncBarItems(), so their items
    // are handed over now.
    syncBarItems();
}

void NavigationController::syncBarItems() {
    if (!bar_) return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    std::vector<std::string> titles;
    for (const auto& controller : childViewControllers()) {
        items.push_back(controller->navigationItemPtr());
        titles.push_back(controller->title());
    }
    bar_->setFallbackTitles(std::move(titles));
    bar_->setItems(std::move(items));
}

void NavigationController::itemsChanged() { syncBarItems(); }

void NavigationController::willShowChildScreens() { layoutContent(); }

// Runs many times, so the recognizer and the views are added only when they are not yet in the
// container. While showsChildScreens() is false the top's view is neither loaded nor placed here.
void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    auto container = view();
    if (popGesture_ && std::find(container->gestureRecognizers().begin(), container->gestureRecognizers().end(),
                                 popGesture_) == container->gestureRecognizers().end())
        container->addGestureRecognizer(popGesture_);
    const gfx::Rect b = container->bounds();
    bar_->setFrame({0, kStatusBarHeight, b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    if (bar_->superview() != container) container->addSubview(bar_);
    auto top = topViewController();
    if (!top || !showsChildScreens()) return;
    const bool loadsNow = !top->isViewLoaded();
    auto content = top->view();
    // The bar shows the items the screen set up as it loaded.
    if (loadsNow) syncBarItems();
    // Goes directly below the bar, so it covers an outgoing view that is still in the container.
    if (content->superview() != container) container->insertSubviewBelowSubview(content, bar_);
    const bool extendsTop = (top->edgesForExtendedLayout() & RectEdges::Top) &&
                            (barHidden_ || bar_->isTranslucent() || top->extendedLayoutIncludesOpaqueBars());
    const double barBottom = kStatusBarHeight + NavigationBar::kHeight;
    // With the bar shown, a screen that does not extend starts at 20 + kHeight, is that much
    // shorter and gets no top inset; one that extends starts at 0 with 20 + kHeight as its inset.
    // With the bar hidden both start at 0, and only the extending one gets an inset, of 20.
    const double y = extendsTop || barHidden_ ? 0 : barBottom;
    content->setFrame({0, y, b.width(), b.height() - y});
    double bottomInset = 0;
    if (auto tabs = tabBarController()) bottomInset = tabs->bottomInsetFor(*top);
    top->adjustScrollViewInsets(extendsTop ? (barHidden_ ? kStatusBarHeight : barBottom) : 0, bottomInset);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    if (animated) {
        std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
        View::animate(0.2, [weak] {
            if (auto self = weak.lock()) self->layoutContent();
        });
    } else {
        layoutContent();
    }
}

// ---- Stack changes ----

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller) return;
    // Completes the earlier change first, so its closing calls go out before this push touches the
    // stack.
    finishTransition();
    const auto& stack = childViewControllers();
    if (std::find(stack.begin(), stack.end(), controller) != stack.end()) {
        fnd::log("NavigationController: pushing the same view controller instance more than once is not supported");
        return;
    }
    if (controller->parentViewController() || controller->presentingViewController()) {
        fnd::log("NavigationController: cannot push a controller that has another parent or is presented");
        return;
    }
    // Must be read before the child is added, because the new controller is the top afterwards.
    auto from = topViewController();
    addChildViewController(controller);
    // transition() finds the added controllers by this flag, so it has to be set before that call.
    controller->setMovingToParent(true);
    syncBarItems();
    transition(from, controller, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    finishTransition();
    if (childViewControllers().size() < 2) return nullptr;
    auto from = topViewController();
    from->willMoveToParentViewController(nullptr);
    from->setMovingFromParent(true);
    detachChild(from);
    syncBarItems();
    transition(from, topViewController(), animated, {from});
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    finishTransition();
    // A copy, because detachChild() changes the live list while these iterators are in use.
    const auto stack = childViewControllers();
    auto it = std::find(stack.begin(), stack.end(), controller);
    if (it == stack.end() || it + 1 == stack.end()) return {};
    // With A, B, C, D on the stack and B as the target, popped holds C, D. The loop detaches D and
    // then C, while the caller still gets C, D.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    auto from = stack.back();
    for (auto p = popped.rbegin(); p != popped.rend(); ++p) {
        (*p)->willMoveToParentViewController(nullptr);
        (*p)->setMovingFromParent(true);
        detachChild(*p);
    }
    syncBarItems();
    // The top one goes first in the did-move calls, as in the will-move calls.
    transition(from, controller, animated, std::vector<std::shared_ptr<ViewController>>(popped.rbegin(), popped.rend()));
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (childViewControllers().empty()) return {};
    return popToViewController(childViewControllers().front(), animated);
}

// Screens present in both stacks get no parent calls. Going from A, B, C to A, C, D detaches B,
// adds D and runs a transition from C to D.
void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                              bool animated) {
    finishTransition();
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (const auto& old : std::vector<std::shared_ptr<ViewController>>(childViewControllers())) {
        if (std::find(controllers.begin(), controllers.end(), old) != controllers.end()) continue;
        old->willMoveToParentViewController(nullptr);
        old->setMovingFromParent(true);
        detachChild(old);
        removed.push_back(old);
    }
    std::vector<std::shared_ptr<ViewController>> added;
    for (const auto& c : controllers) {
        // Kept controllers already have this one as their parent. So does a new one listed twice,
        // once its first entry is added.
        if (!c || c->parentViewController().get() == this) continue;
        addChildViewController(c);
        c->setMovingToParent(true);
        added.push_back(c);
    }
    // Keep the given order.
    std::vector<std::shared_ptr<ViewController>> ordered;
    // Nulls are dropped and the first of duplicates stays: A, B, A becomes A, B.
    for (const auto& c : controllers)
        if (c && std::find(ordered.begin(), ordered.end(), c) == ordered.end()) ordered.push_back(c);
    children_ = ordered;
    syncBarItems();
    auto to = topViewController();
    transition(from, to, animated, removed);
}

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool animated, std::vector<std::shared_ptr<ViewController>> removed) {
    auto t = std::make_shared<Transition>();
    // When the top stays the same there is no outgoing screen, so nothing disappears and no view
    // is removed.
    t->from = from == to ? nullptr : from;
    t->to = to;
    t->removed = std::move(removed);
    for (const auto& c : childViewControllers())
        if (c->isMovingToParentViewController()) t->added.push_back(c);
    t->visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    t->animated = animated && t->visible;
    // Set before the view loads and the delegate is called, so isTransitioning() answers true
    // during both.
    transition_ = t;
    // As on the platform, a screen shown on screen has loaded its view before the delegate
    // hears that it will show (its viewDidLoad may change the bars the delegate then sets).
    if (to && t->visible && !to->isViewLoaded()) {
        to->view();
        syncBarItems();  // the bar shows the items the screen set up as it loaded
    }
    auto d = delegate();
    if (to && d && d->responds(NavOp::NavigationControllerWillShowViewControllerAnimated))
        d->navigationControllerWillShowViewControllerAnimated(*this, *to, t->animated);
    // Comes after the delegate call, so bar changes made there count in the frames, and before the
    // appearance calls, so the view is already in place.
    if (isViewLoaded()) layoutContent();
    if (t->visible && t->to) {
        if (t->from) t->from->beginAppearanceTransition(false, t->animated);
        t->to->beginAppearanceTransition(true, t->animated);
    }
    if (t->animated) {
        std::weak_ptr<NavigationController> weak = sharedAs<NavigationController>();
        // The outgoing view stays in the container until this fires or another stack change
        // finishes the transition early.
        t->timer = fnd::RunLoop::main().postAfter(kNavigationTransitionDuration, [weak] {
            if (auto self = weak.lock()) self->finishTransition();
        });
        return;
    }
    finishTransition();
}

void NavigationController::finishTransition() {
    if (!transition_) return;
    // transition_ is emptied before the callbacks below, so a push or pop made from one of them
    // does not finish this transition a second time.
    auto t = std::move(transition_);
    transition_.reset();
    if (t->timer) fnd::RunLoop::main().cancel(t->timer);
    auto keep = sharedAs<NavigationController>();
    if (t->from && t->from->isViewLoaded() && t->from != topViewController()) {
        auto fromView = t->from->view();
        // A view that has meanwhile been placed in some other container is left where it is.
        if (fromView->superview() == view()) fromView->removeFromSuperview();
    }
    if (t->visible && t->to) {
        if (t->from) t->from->endAppearanceTransition();
        t->to->endAppearanceTransition();
    }
    for (const auto& r : t->removed) {
        r->didMoveToParentViewController(nullptr);
        // Cleared only here, so the flag is still set during the end-appearance and did-move
        // calls.
        r->setMovingFromParent(false);
    }
    for (const auto& a : t->added) {
        a->didMoveToParentViewController(keep);
        a->setMovingToParent(false);
    }
    updateBottomBar();
    auto d = delegate();
    if (t->to && d && d->responds(NavOp::NavigationControllerDidShowViewControllerAnimated))
        d->navigationControllerDidShowViewControllerAnimated(*this, *t->to, t->animated);
}

void NavigationController::updateBottomBar() {
    if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

// Decides on release alone: the views do not follow the finger, and a cancelled pan pops nothing.
// At a width of 390 the pan must pass 130 points, or be faster than 500 at any distance.
void NavigationController::handleEdgePan() {
    const auto& pan = *popGesture_;
    auto container = view();
    const gfx::Point t = pan.translationInView(container);
    if (pan.state() == GestureRecognizerState::Began) return;
    if (pan.state() != GestureRecognizerState::Ended) return;
    const gfx::Point v = pan.velocityInView(container);
    if (t.x > container->bounds().width() / 3 || v.x > 500) popViewControllerAnimated(true);
}

}  // namespace ui
