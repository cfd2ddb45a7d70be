#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/app/ApplicationDelegate.h"

#include <memory>
#include <string>

namespace fnd {
class Timer;
}
namespace ui {
class NavigationController;
class TabBarController;
class Window;
}  // namespace ui
class AppConfig;

// The application delegate: holds the window, the main tab bar controller and the navigation
// controllers of the five tabs, and loads the remote configuration at every start.
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create();
    // The application's delegate (none before one was set on the application).
    static std::shared_ptr<AppDelegate> shareAppDelegate();

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TabBarController> tabBarCtrl;
    std::shared_ptr<ui::NavigationController> navSaishiController;
    std::shared_ptr<ui::NavigationController> navVideoController;
    std::shared_ptr<ui::NavigationController> navNewsController;
    std::shared_ptr<ui::NavigationController> navcJiFengBan;
    std::shared_ptr<ui::NavigationController> navMoreController;

    // The fallback countdown.
    const std::shared_ptr<fnd::Timer>& timer() const { return timer_; }
    void setTimer(std::shared_ptr<fnd::Timer> timer) { timer_ = std::move(timer); }
    double timeInterval() const { return timeInterval_; }
    void setTimeInterval(double timeInterval) { timeInterval_ = timeInterval; }

    // ---- Remote configuration ----
    void setAppConfig();
    void requestConfig();
    void timerAction();
    void stopTimer();
    // With a dictionary: applies and caches it; with null: applies the cached one.
    void configManagerWithData(const fnd::Json& data, AppConfig& appConfig);
    void userIsExist();
    void checkUpdateAutoPopAlertInfo();

    // True when the server's dotted version is newer than the local one.
    static bool isNewerVersion(const std::string& server, const std::string& local);
    // True when the update information names a newer version in "start" mode that the user
    // did not dismiss with "不再提醒".
    static bool shouldRemindUpdate(const fnd::Json& info);

    static constexpr const char* kConfigCachePath = "kKRTConfigCachePath";
    static constexpr const char* kConfigRequestDidFinished = "kKRTConfigRequestDidFinished";
    static constexpr const char* kAutoPopUpdateAlertKey = "autoPopUpdateAlert";
    // Forgets that the once-per-process step ran.
    static void resetForTesting();

private:
    AppDelegate() = default;
    void applyTabs(const fnd::Json& nav, AppConfig& appConfig);
    void requestConfigOverHttp();
    std::shared_ptr<fnd::Timer> timer_;
    double timeInterval_ = 0;
};
