#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/app/ApplicationDelegate.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/app/Orientation.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fnd {
struct Error;
}  // namespace fnd

namespace ui {

class Window;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };
enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

// The running program as the platform sees it: its lifecycle state, the status bar, the
// icon badge, URL opening and the delegate. Main thread only.
//
// The program's main loop (or a test) moves the state with the drivers at the end; each
// driver calls the delegate and posts the platform's notifications in the platform's order
// (see platform/ui/README.md, "Application lifecycle").
class Application {
public:
    static Application& sharedApplication();

    // The delegate is held weakly: its owner (the program's main) keeps it alive.
    void setDelegate(std::weak_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }

    ApplicationState applicationState() const { return state_; }
    // The window that receives keyboard and touch input (the view kernel's key window).
    std::shared_ptr<Window> keyWindow() const;
    bool isLaunched() const { return launched_; }

    long applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(long number) { badgeNumber_ = number; }

    // Opening URLs in other programs. A URL opens when its scheme is one the device can open
    // (the system's own: http, https, mailto, tel, sms, itms, itms-apps, plus any scheme
    // registered for testing). Opened URLs are kept in order for tests.
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Test driver: another program that answers `scheme` ("weixin") is installed.
    void registerURLSchemeForTesting(const std::string& scheme);
    void unregisterURLSchemeForTesting(const std::string& scheme);

    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }

    // Status bar.
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    void setStatusBarStyle(StatusBarStyle style, bool /*animated*/) { statusBarStyle_ = style; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { setStatusBarHidden(hidden, StatusBarAnimation::None); }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation);
    // The older form: animated means a fade.
    void setStatusBarHidden(bool hidden, bool animated);
    // The animation of the last hide or show (for tests).
    StatusBarAnimation lastStatusBarAnimation() const { return lastStatusBarAnimation_; }
    // The status bar's frame in screen points: the screen's width by 20 points in portrait,
    // 20 points by the screen's height in landscape, empty while hidden.
    gfx::Rect statusBarFrame() const;
    InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    // Posts the will-change and did-change notifications when the orientation changes.
    void setStatusBarOrientation(InterfaceOrientation orientation);
    void setStatusBarOrientation(InterfaceOrientation orientation, bool /*animated*/) {
        setStatusBarOrientation(orientation);
    }
    // The data-network item the status bar shows (the platform's codes 0-5), none when the
    // status bar shows none (Wi-Fi, no network).
    std::optional<int> statusBarDataNetworkType() const { return dataNetworkType_; }
    void setStatusBarDataNetworkTypeForTesting(std::optional<int> type) { dataNetworkType_ = type; }

    // Touch delivery is suspended while the count of begin calls exceeds the end calls.
    void beginIgnoringInteractionEvents() { ++ignoringInteraction_; }
    void endIgnoringInteractionEvents();
    bool isIgnoringInteractionEvents() const { return ignoringInteraction_ > 0; }

    // Lifecycle drivers (the program's main loop or a test). Each does nothing and returns
    // false when the move makes no sense in the current state.
    // Not launched -> inactive: will/did finish launching; then active.
    bool launch();
    bool launch(const fnd::Json& launchOptions);
    // Active -> inactive (an incoming call, the notification centre pulled down).
    bool resignActive();
    // Inactive -> active.
    bool becomeActive();
    // Active or inactive -> background (resigning first when active).
    bool enterBackground();
    // Background -> inactive -> active.
    bool enterForeground();
    // Ends the process's life: moves to the background first, then will-terminate. Later
    // drivers do nothing.
    bool terminate();
    // The system is short of memory.
    void receiveMemoryWarning();
    // Another program opens `url` in this one: the delegate's answer, false without one.
    bool openURLFromSourceApplication(const std::string& url, const std::string& sourceApplication);
    bool openURLFromSourceApplication(const std::string& url, const std::string& sourceApplication,
                                      const fnd::Json& annotation);
    // A remote notification arrives: the fetch-completion form when the delegate answers it
    // (its result is handed to `fetchResult`), the plain form otherwise.
    void receiveRemoteNotification(const fnd::Json& userInfo,
                                   std::function<void(BackgroundFetchResult)> fetchResult = nullptr);
    // A local notification comes due while the program is in the foreground: the delegate
    // receives it as it is.
    void receiveLocalNotification(const fnd::Json& userInfo);
    // The user taps a local notification that arrived while the program was not in the
    // foreground: from the background the program returns (will-enter-foreground), receives it
    // while inactive and becomes active; while active it resigns first (the notification centre
    // covers it). False when the program has not launched or has ended.
    bool openLocalNotification(const fnd::Json& userInfo);
    void registerDeviceToken(const std::string& deviceToken);
    void failToRegisterForRemoteNotifications(const fnd::Error& error);
    // The system hands over the events of a background transfer session.
    void handleEventsForBackgroundURLSession(const std::string& identifier, std::function<void()> completion);

    void resetForTesting();

private:
    Application();
    void post(const char* name);
    void post(const char* name, const fnd::Json& userInfo);

    std::weak_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    bool launched_ = false;
    bool terminated_ = false;
    long badgeNumber_ = 0;
    std::set<std::string> schemes_;
    std::vector<std::string> openedURLs_;
    bool idleTimerDisabled_ = false;
    bool networkActivityIndicatorVisible_ = false;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    StatusBarAnimation lastStatusBarAnimation_ = StatusBarAnimation::None;
    InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
    std::optional<int> dataNetworkType_;
    int ignoringInteraction_ = 0;
};

}  // namespace ui
