#pragma once

#include "platform/ui/controller/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class NavigationBar;
class NavigationController;
class PanGestureRecognizer;

// The navigation controller's delegate (held weakly); responds() answers true by default.
class NavigationControllerDelegate {
public:
    enum class Op { NavigationControllerWillShowViewControllerAnimated, NavigationControllerDidShowViewControllerAnimated };
    virtual ~NavigationControllerDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController&, ViewController&, bool) {}
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController&, ViewController&, bool) {}
};

// A stack of controllers with a navigation bar (see the lifecycle tables in
// platform/ui/README.md). Push and pop change viewControllers() at once; the appearance
// calls, the delegate's didShow and the popped controllers' didMoveToParent(nullptr) come when
// the transition ends (at once without animation or when the navigation controller is not on
// screen, after kNavigationTransitionDuration otherwise). A new transition requested while
// one runs first finishes the running one. Popped controllers are released when the
// transition ends (the pop call returns them to the caller, who decides).
class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root = nullptr);
    std::string className() const override {
        return registeredClassName().empty() ? "UINavigationController" : registeredClassName();
    }

    static constexpr double kStatusBarHeight = 20;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated = false);
    std::shared_ptr<ViewController> topViewController() const;
    // The presented controller of the top one, else the top one.
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // None when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                      bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    bool isTransitioning() const { return transition_ != nullptr; }
    // Ends a running animated transition now.
    void finishTransition();

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
    void setNavigationBarHidden(bool hidden, bool animated);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The left-edge pan that pops (begins within 20 points of the left edge when more than
    // one controller is on the stack; pops when released past a third of the width or
    // faster than 500 points per second to the right).
    std::shared_ptr<PanGestureRecognizer> interactivePopGestureRecognizer();

    void loadView() override;
    // Called when an item or title of a controller in the stack changed.
    void itemsChanged();
    // Lays out the bar and the top controller's view (and its scroll view insets).
    void layoutContent();

protected:
    NavigationController() = default;
    friend class ViewController;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void willShowChildScreens() override;

private:
    struct Transition;
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
                    std::vector<std::shared_ptr<ViewController>> removed);
    void syncBarItems();
    void handleEdgePan();
    void updateBottomBar();

    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<PanGestureRecognizer> popGesture_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<Transition> transition_;
    bool barHidden_ = false;
};

}  // namespace ui
