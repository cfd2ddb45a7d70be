/*
 * Runs a controller's life: loading its view on demand, moving it through the four appearance
 * states, and keeping its parent, child and presentation links. Each appearance change is a
 * begin/end pair; begin records the children it was passed to, and end finishes those same
 * children. Containment and presentation own downwards with shared_ptr and point upwards with
 * weak_ptr, so the links form no ownership cycle. Presenting and dismissing run a pair on both
 * controllers, with the end either inside the call or on a run loop timer.
 */
#include "platform/ui/controller/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>

namespace ui {

ViewController::~ViewController() = default;

// ---- View ----

std::shared_ptr<View> ViewController::view() {
    QV_CHECK_MAIN_THREAD();
    if (!view_) {
        // An override of loadView() must call setView() before it reads view(): while view_ is
        // null, view() would call loadView() again.
        loadView();
        // Covers a loadView() that set nothing. This path bypasses setView(), so the owner is set
        // on the next line.
        if (!view_) view_ = View::create(Screen::mainScreen().bounds());
        view_->setOwningController(weak_from_this());
        // Runs with view_ already set, so viewDidLoad() can call view() without starting another
        // load.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is released before the new one is claimed. Setting the same view again
    // therefore still ends with this controller as its owner.
    if (view_) view_->setOwningController({});
    view_ = std::move(view);
    if (view_) view_->setOwningController(weak_from_this());
}

void ViewController::loadView() {
    auto view = View::create(Screen::mainScreen().bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(view);
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // Reads view_ directly, so walking the responder chain does not load a view.
    if (view_) {
        if (auto super = view_->superview()) return super;
    }
    return nullptr;
}

std::shared_ptr<View> ViewController::viewForRootInstallation() {
    const bool removing = view_ && std::dynamic_pointer_cast<Window>(view_->superview());
    auto root = view();
    // Taken off a window (the window asks for the view to remove it): it disappears now, and
    // has disappeared once the loop turns. Installation appears once the view is in the window.
    if (removing) {
        beginAppearanceTransition(false, false);
        std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
        fnd::RunLoop::main().post(weak, [](ViewController& self) { self.endAppearanceTransition(); });
    }
    return root;
}

// If the controller is taken off the window before the loop turns, the state goes from Appearing
// to Disappearing. The first posted end then completes the disappearance, and the second finds
// Disappeared and does nothing, so viewDidAppear() is not called for that short stay.
void ViewController::rootViewDidMoveToWindow() {
    // Installed as a window's root, its view already in the window: it appears now (its child
    // screens load inside the window), and has appeared once the loop turns.
    beginAppearanceTransition(true, false);
    std::weak_ptr<ViewController> weak = sharedAs<ViewController>();
    fnd::RunLoop::main().post(weak, [](ViewController& self) { self.endAppearanceTransition(); });
}

// ---- Appearance ----

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_) return shown;
    for (const auto& child : children_) {
        // The isViewLoaded() test comes first because view_ is read directly; a child without a
        // view is skipped, not loaded.
        if (child->isViewLoaded() && child->view_->isDescendantOfView(view_)) shown.push_back(child);
    }
    return shown;
}

// A call in the direction already under way or finished is ignored, so callers may repeat it. The
// opposite direction is accepted midway: a controller still Appearing can go straight to
// Disappearing.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing && (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing)) return;
    if (!appearing && (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)) return;
    // Holds the controller alive in case a callback below drops the last outside reference to it.
    auto keep = sharedAs<ViewController>();
    transitionAnimated_ = animated;
    // Loads the view while the state is still unchanged, so viewDidLoad() comes before
    // viewWillAppear().
    if (appearing) view();
    // Set before the callbacks: showsChildScreens() must already be true when
    // willShowChildScreens() places the children, and a nested call in the same direction must
    // return early.
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    if (appearing) {
        willShowChildScreens();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    forwarded_.clear();
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    // The children are collected after the callbacks above, so one added in viewWillAppear() is
    // included. The list is a copy, which lets a child's callback change children_ during the
    // loop.
    for (const auto& child : childrenForAppearance()) {
        forwarded_.push_back(child);
        child->beginAppearanceTransition(appearing, animated);
    }
}

// Completes whichever direction is current and does nothing when the state is already settled, so
// a late or doubled call is harmless.
void ViewController::endAppearanceTransition() {
    auto keep = sharedAs<ViewController>();
    const bool animated = transitionAnimated_;
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(animated);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(animated);
    } else {
        return;
    }
    // Moved into a local because a child's callback may begin a new transition on this controller,
    // which clears and refills forwarded_.
    auto forwarded = std::move(forwarded_);
    forwarded_.clear();
    for (const auto& weak : forwarded) {
        if (auto child = weak.lock()) child->endAppearanceTransition();
    }
}

// ---- Items ----

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    // Only the direct parent is told, and only if it is one of these two container kinds.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(parent_.lock())) nav->itemsChanged();
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent_.lock())) tabs->itemsChanged();
}

std::shared_ptr<NavigationItem> ViewController::navigationItemPtr() {
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>();
    return navigationItem_;
}

NavigationItem& ViewController::navigationItem() { return *navigationItemPtr(); }

std::shared_ptr<TabBarItem> ViewController::tabBarItemPtr() {
    // Made on first request, so the reference from tabBarItem() is valid even if no item was ever
    // set, or if a null one was.
    if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>();
    return tabBarItem_;
}

TabBarItem& ViewController::tabBarItem() { return *tabBarItemPtr(); }

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent_.lock())) tabs->itemsChanged();
}

// ---- Containment ----

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    auto self = sharedAs<ViewController>();
    // Adding a current child again changes nothing, which keeps children_ free of duplicates.
    if (child->parent_.lock() == self) return;
    // Leaving the old parent comes first, so the child gets its did-move call with nullptr before
    // the will-move call for the new parent. The did-move call for the new parent is not made
    // here; it is left to the caller.
    if (child->parent_.lock()) child->removeFromParentViewController();
    child->willMoveToParentViewController(self);
    children_.push_back(child);
    child->parent_ = self;
}

void ViewController::detachChild(const std::shared_ptr<ViewController>& child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    // Clears the link only if it still points here, so a child that already belongs to another
    // parent keeps that one.
    if (child->parent_.lock().get() == this) child->parent_.reset();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's children_ may hold the last reference; this one keeps the controller alive for
    // the did-move call after the detach.
    auto self = sharedAs<ViewController>();
    parent->detachChild(self);
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    }
    // Reached only when no ancestor matches. The presenter itself is tested first, then the search
    // starts again from it.
    if (auto presenting = presenting_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(presenting)) return nav;
        return presenting->navigationController();
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
    }
    return nullptr;
}

bool ViewController::showsChildScreens() const {
    if (!view_) return false;
    // Any state but Disappeared counts, including Disappearing.
    return appearance_ != Appearance::Disappeared || view_->window() != nullptr;
}

void ViewController::adjustScrollViewInsets(double top, double bottom) {
    if (!adjustsScrollViewInsets_ || !view_) return;
    auto scroll = std::dynamic_pointer_cast<ScrollView>(view_);
    if (!scroll && !view_->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(view_->subviews().front());
    if (!scroll) return;
    gfx::EdgeInsets inset = scroll->contentInset();
    // Equal values return early and leave the indicator insets alone too. Otherwise only top and
    // bottom are replaced; left and right keep what the scroll view had.
    if (inset.top == top && inset.bottom == bottom) return;
    inset.top = top;
    inset.bottom = bottom;
    scroll->setContentInset(inset);
    scroll->setScrollIndicatorInsets(inset);
}

// ---- Presentation ----

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    if (auto p = presenting_.lock()) return p;
    // A child inside a presented container finds the presenter through its ancestors.
    if (auto parent = parent_.lock()) return parent->presentingViewController();
    return nullptr;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           Completion completion) {
    if (!controller) return;
    // The root-most ancestor presents (unless one on the way defines the context).
    auto presenter = sharedAs<ViewController>();
    while (!presenter->definesPresentationContext_ && presenter->parent_.lock()) presenter = presenter->parent_.lock();
    // Climbs to the top of the presentation stack. If A presents B and A is asked to present C,
    // the presenter becomes B and C goes over it. The climb stops below a controller that is being
    // dismissed, and the next check then refuses.
    while (presenter->presented_ && !presenter->presented_->beingDismissed_) {
        if (presenter->presented_ == controller) {
            fnd::log("Warning: attempt to present " + controller->className() + " which is already presented");
            return;
        }
        presenter = presenter->presented_;
    }
    if (presenter->presented_) {
        fnd::log("Warning: attempt to present " + controller->className() + " on " + presenter->className() +
                 " while a dismissal is in progress");
        return;
    }
    // Tests isViewLoaded() so that a refused presentation does not load the presenter's view.
    auto window = presenter->isViewLoaded() ? presenter->view_->window() : nullptr;
    if (!window) {
        fnd::log("Warning: attempt to present " + controller->className() + " on " + presenter->className() +
                 " whose view is not in the window hierarchy");
        return;
    }
    if (controller->parent_.lock() || controller->presenting_.lock()) {
        fnd::log("Warning: attempt to present " + controller->className() + " which already has a parent or presenter");
        return;
    }
    // The links and the flag are set before view() below, so the new controller's viewDidLoad()
    // can already see its presenter and isBeingPresented().
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;
    auto view = controller->view();
    view->setFrame(window->bounds());
    window->addSubview(view);
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    if (!animated) {
        controller->finishPresentation(false, std::move(completion));
        return;
    }
    // Held weakly: if the controller is gone when the timer fires, neither the finish nor the
    // completion runs.
    std::weak_ptr<ViewController> weak = controller;
    fnd::RunLoop::main().postAfter(kModalTransitionDuration, [weak, completion = std::move(completion)]() mutable {
        if (auto self = weak.lock()) self->finishPresentation(true, std::move(completion));
    });
}

void ViewController::finishPresentation(bool /*animated*/, Completion completion) {
    auto keep = sharedAs<ViewController>();
    beingPresented_ = false;
    // May be null: a non-animated dismissal during the animation has already cleared the link.
    // Then only this controller's own end and the completion remain.
    auto presenter = presenting_.lock();
    if (presenter) {
        const bool covers = presentationStyle_ == ModalPresentationStyle::FullScreen ||
                            presentationStyle_ == ModalPresentationStyle::PageSheet ||
                            presentationStyle_ == ModalPresentationStyle::FormSheet;
        if (covers && presenter->view_ && presenter->view_->superview()) {
            // A full-screen presentation takes the presenter's view off the window; the
            // dismissal puts it back (also one that began before the presentation ended).
            if (presenter->view_->window() && !beingDismissed_) presenter->view_->setHidden(true);
        }
        presenter->endAppearanceTransition();
    }
    endAppearanceTransition();
    if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    auto presenter = sharedAs<ViewController>();
    std::shared_ptr<ViewController> presented = presented_;
    // What this controller presents takes priority. Only without that does it look for its own
    // presenter, possibly through its parents, and dismiss what that one presents.
    if (!presented) {
        presenter = presentingViewController();
        if (!presenter) return;
        presented = presenter->presented_;
        if (!presented) return;
    }
    if (presented->beingDismissed_) return;
    // Anything the presented controller presents goes first, without animation.
    if (presented->presented_) presented->dismissViewControllerAnimated(false);
    presented->beingDismissed_ = true;
    // Shown again before the transition starts, so the presenter is visible behind the leaving
    // view.
    if (presenter->view_) presenter->view_->setHidden(false);
    presented->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    if (!animated) {
        presenter->finishDismissal(presented, false, std::move(completion));
        return;
    }
    // The presenter is held weakly but the presented controller strongly, so the latter lives
    // until the timer fires. If the presenter is gone by then, just the flag is reset and the
    // completion is not run.
    std::weak_ptr<ViewController> weakPresenter = presenter;
    fnd::RunLoop::main().postAfter(kModalTransitionDuration,
                                   [weakPresenter, presented, completion = std::move(completion)]() mutable {
                                       if (auto self = weakPresenter.lock()) {
                                           self->finishDismissal(presented, true, std::move(completion));
                                       } else {
                                           presented->beingDismissed_ = false;
                                       }
                                   });
}

// Runs on the presenter. The view leaves the window before the presented controller's
// viewDidDisappear(), which still sees isBeingDismissed() as true.
void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented, bool /*animated*/,
                                     Completion completion) {
    auto keep = sharedAs<ViewController>();
    if (presented->view_) presented->view_->removeFromSuperview();
    presented->endAppearanceTransition();
    presented->beingDismissed_ = false;
    presented->presenting_.reset();
    // Cleared before the presenter's viewDidAppear() and the completion, so either of them can
    // present again without meeting the dismissal check.
    if (presented_ == presented) presented_.reset();
    endAppearanceTransition();
    if (completion) completion();
}

}  // namespace ui
