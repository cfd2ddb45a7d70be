#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class TabBar;
class TabBarController;

// The tab bar controller's delegate (held weakly); responds() answers true by default.
class TabBarControllerDelegate {
public:
    enum class Op { TabBarControllerShouldSelectViewController, TabBarControllerDidSelectViewController };
    virtual ~TabBarControllerDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController&, ViewController&) {}
};

// Tabs of controllers. Selecting by code (setSelectedIndex / setSelectedViewController) asks
// no delegate; a tap on a tab asks shouldSelect, switches and then tells didSelect; a tap on the
// selected tab of a navigation controller pops it to its root (animated). A switch while
// the tab bar controller is on screen sends, without animation: old viewWillDisappear, new
// viewWillAppear, old viewDidDisappear, new viewDidAppear.
// The tab bar hides while the selected navigation controller holds a controller with
// hidesBottomBarWhenPushed.
class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create() { return ViewController::create<TabBarController>(); }
    std::string className() const override {
        return registeredClassName().empty() ? "UITabBarController" : registeredClassName();
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers, bool animated = false);
    // -1 when there are no controllers.
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);

    const std::shared_ptr<TabBar>& tabBar();
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tap on the tab at `index` (what the tab bar's buttons call).
    void userSelectIndex(long index);

    void loadView() override;
    void itemsChanged();
    void updateTabBarVisibility();
    bool isTabBarHidden() const;
    // The bottom scroll inset a child's scroll view gets under the tab bar.
    double bottomInsetFor(const ViewController& child) const;
    void layoutContent();

protected:
    TabBarController() = default;
    friend class ViewController;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    void willShowChildScreens() override;

private:
    void switchTo(long index);
    void makeTabBar();

    std::shared_ptr<TabBar> tabBar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    long selected_ = -1;
};

}  // namespace ui
