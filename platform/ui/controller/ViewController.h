#pragma once

// ui::ViewController: manages one screen's view (see platform/ui/README.md, "Scrolling,
// tables, controllers, alerts, web view" for the lifecycle tables).
//
// - Create with ViewController::create<T>(): it constructs T and calls the virtual init() hook.
// - The view is made on first access of view(): loadView() (default: a plain view the size of
//   the main screen, flexible width and height), then viewDidLoad().
// - Appearance: viewWillAppear/viewDidAppear/viewWillDisappear/viewDidDisappear come from the
//   containers (navigation, tab bar, drawer, pages), presentation and window installation,
//   each through beginAppearanceTransition/endAppearanceTransition, which pass them on to the
//   children shown in this controller's view (childrenForAppearance()). A controller that
//   has appeared does not get viewWillAppear again until it has disappeared.
// - Non-animated transitions finish inside the call; animated ones after their duration on
//   the clock (kNavigationTransitionDuration, kModalTransitionDuration).
// - The view's next responder is the controller; the controller's is the view's superview.
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Orientation.h"
#include "platform/ui/controller/ControllerTypes.h"
#include "platform/ui/core/Responder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;

class ViewController : public Responder {
public:
    using Completion = std::function<void()>;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    template <class T = ViewController>
    static std::shared_ptr<T> create() {
        std::shared_ptr<T> controller(new T());
        controller->init();
        return controller;
    }
    ~ViewController() override;

    // The platform-style class name: the name it was created under by ControllerRegistry,
    // else "UIViewController"; subclasses may override it.
    virtual std::string className() const { return registeredName_.empty() ? "UIViewController" : registeredName_; }
    void setRegisteredClassName(std::string name) { registeredName_ = std::move(name); }
    const std::string& registeredClassName() const { return registeredName_; }

    // ---- View ----
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    virtual void loadView();
    virtual void viewDidLoad() {}

    // ---- Appearance ----
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    // ---- Title and items ----
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title);
    NavigationItem& navigationItem();
    std::shared_ptr<NavigationItem> navigationItemPtr();
    TabBarItem& tabBarItem();
    std::shared_ptr<TabBarItem> tabBarItemPtr();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);

    // ---- Containment ----
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Calls child->willMoveToParentViewController(this) first.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Calls didMoveToParentViewController(nullptr) last.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
    bool isMovingToParentViewController() const { return movingTo_; }
    bool isMovingFromParentViewController() const { return movingFrom_; }
    // The nearest ancestor (this one excluded) of that kind, or the presenting one's.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // ---- Presentation ----
    // Presents `controller` over the whole window from the root-most ancestor. Fails (logged,
    // no completion) when that ancestor already presents one or its view is in no window.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               Completion completion = nullptr);
    // Dismisses what this controller presents, or this controller when it is presented.
    void dismissViewControllerAnimated(bool animated, Completion completion = nullptr);
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    bool definesPresentationContext() const { return definesPresentationContext_; }
    void setDefinesPresentationContext(bool on) { definesPresentationContext_ = on; }
    // The size the controller asks for when it is shown in a popover (zero: the popover's own).
    gfx::Size contentSizeForViewInPopover() const { return popoverContentSize_; }
    void setContentSizeForViewInPopover(const gfx::Size& size) { popoverContentSize_ = size; }

    // ---- Layout under bars ----
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool on) { hidesBottomBarWhenPushed_ = on; }
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool on) { adjustsScrollViewInsets_ = on; }
    RectEdge edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(RectEdge edges) { extendedEdges_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return includesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool on) { includesOpaqueBars_ = on; }

    // ---- Rotation and status bar ----
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
        return InterfaceOrientationMasks::AllButUpsideDown;
    }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::Portrait;
    }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*to*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }

    // ---- Responder ----
    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<View> viewForRootInstallation() override;
    void rootViewDidMoveToWindow() override;

protected:
    ViewController() = default;
    // The init hook run by create().
    virtual void init() {}
    // The children whose appearance follows this controller's: by default those whose view
    // is loaded and inside this controller's view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;
    // Removes `child` from the children without the did-move call (containers that finish
    // a removal later call it themselves).
    void detachChild(const std::shared_ptr<ViewController>& child);
    void setMovingToParent(bool on) { movingTo_ = on; }
    void setMovingFromParent(bool on) { movingFrom_ = on; }
    // Sets the content inset of the view (or its first subview) when it is a scroll view and
    // automaticallyAdjustsScrollViewInsets is on.
    void adjustScrollViewInsets(double top, double bottom);
    // Whether a container shows its child screens: its view is in a window, or it is appearing
    // or shown. Containers load and place child screens only then, as the platform does, so
    // that building a tree of containers loads no screen before it is put on show.
    bool showsChildScreens() const;
    // Run as this controller starts to appear, before viewWillAppear: a container places (and
    // so loads) the child screens that are about to appear with it.
    virtual void willShowChildScreens() {}

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class DrawerController;
    template <class> friend class PagesControllerOn;
    void finishPresentation(bool animated, Completion completion);
    void finishDismissal(const std::shared_ptr<ViewController>& presented, bool animated, Completion completion);

    std::shared_ptr<View> view_;
    std::string registeredName_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::vector<std::weak_ptr<ViewController>> forwarded_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool transitionAnimated_ = false;
    bool movingTo_ = false;
    bool movingFrom_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool definesPresentationContext_ = false;
    bool hidesBottomBarWhenPushed_ = false;
    gfx::Size popoverContentSize_;
    bool adjustsScrollViewInsets_ = true;
    bool includesOpaqueBars_ = false;
    RectEdge extendedEdges_ = RectEdges::All;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
};

}  // namespace ui
