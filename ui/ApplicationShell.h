#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class DrawerController;
class NavigationController;
class TabBarController;
class View;
class Window;
}  // namespace ui

// What the screens and services below the shell ask of the running application: its window and
// containers, the window-wide dimming view, the drawer's menu, the network notice, the handler of
// background transfer events and the local video server's port. The application delegate
// (app/AppDelegate) implements it, so that the pages and the shared screens reach the shell
// without knowing the delegate.
class ApplicationShell {
public:
    // The application's delegate as the shell (none before one was set on the application).
    static std::shared_ptr<ApplicationShell> current();
    // The local video server's port unless the "videoServerPort" setting names another.
    static constexpr int kDefaultVideoServerPort = 12345;
    // Notifications the shell posts: the launch screen went away; the banners should be
    // fetched again; the application came back after a long time in the background.
    static constexpr const char* kDidDismissAdViewController = "kKRTDidDismissAdViewController";
    static constexpr const char* kShouldRefreshBanner = "ShouldRefreshBanner";
    static constexpr const char* kEnterBackGroundLongTime = "EnterBackGroundLongTime";
    virtual ~ApplicationShell() = default;

    virtual std::shared_ptr<ui::Window> shellWindow() const = 0;
    // The root navigation controller that wraps the drawer.
    virtual std::shared_ptr<ui::NavigationController> rootNavigationController() const = 0;
    // Tells the root navigation controller the class of the screen on screen.
    virtual void setCurrentScreenClass(const std::string& className) = 0;
    // Puts the root navigation controller on the window (after the first-run screens).
    virtual void showRootNavigationController() = 0;
    // The drawer container (centre: the tab bar controller).
    virtual std::shared_ptr<ui::DrawerController> drawerController() const = 0;
    virtual std::shared_ptr<ui::TabBarController> tabBarController() const = 0;
    // The navigation stack of the first tab (the live schedule).
    virtual std::shared_ptr<ui::NavigationController> liveScheduleStack() const = 0;
    // The window-wide dimming view, made on first use (none without a window).
    virtual std::shared_ptr<ui::View> dimmingView() = 0;
    // Reloads the drawer's menu (after a sign-in or sign-out changed its rows).
    virtual void reloadLeftMenu() const = 0;
    // Reads the network state again and tells the user.
    virtual void updateNetWorkState() = 0;
    // The handler the platform handed over for background transfer events. Any thread.
    virtual std::function<void()> backgroundSessionCompletionHandler() const = 0;
    virtual void setBackgroundSessionCompletionHandler(std::function<void()> handler) = 0;
    // The port the local video server listens on (its configured port while it is not running).
    virtual int localVideoServerPort() const = 0;
};
