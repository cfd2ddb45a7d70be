#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/app/ApplicationDelegate.h"

#include <memory>
#include <string>

namespace fnd {
class Timer;
}
namespace ui {
class AlertView;
class DrawerController;
class View;
class NavigationController;
class TabBarController;
class Window;
}  // namespace ui
class AppConfig;
class RootNAViewController;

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

    // The drawer container (centre: the tab bar controller); its view spans the window.
    std::shared_ptr<ui::DrawerController> menuController;
    // The root navigation controller that wraps the drawer.
    std::shared_ptr<RootNAViewController> rootNAVC;
    // YES while the reachability monitor reports no connection.
    bool noNetwork = false;

    // The window-wide dimming view, made on first use (none without a window): black, fading in
    // to the held night brightness, passing touches through.
    std::shared_ptr<ui::View> ningMaskblockV();
    // Checks the network state again and shows the network messages.
    void updateNetWorkState();

    // The settings held for the running process (read from the settings file at start).
    struct HeldSettings {
        long quorvex = 2;
        long news = 0;
        long audio = 0;
        long bifeng = 0;
        // 0 no rotation, 1 automatic rotation.
        long rotate = 0;
        long showImg = 0;
        long bell = 0;
        long notificationTime = 0;
        long downVideo = 0;
        long calendar = 0;
        long topline = 2;
        bool danmuType = false;
        long downBackgroung = 0;
        long liveNavctype = 0;
        long https = 0;
        float night = 0;
    };
    static constexpr const char* kSettingFile = "com.quorvex.client.setting";
    static constexpr const char* kSettingKeyPrefix = "com.quorvex.client.";
    // Reads the settings file into the held settings ("topline" missing: held as 2 and written
    // back; home page 0 or missing: 2; any other missing key: 0) and mirrors "news" and
    // "liveNavctype" into the process-wide news and live-list kinds.
    void getDefaultSetting();
    const HeldSettings& heldSettings() const { return held_; }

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
    // The update reminder on the tab bar controller: "不再提醒" remembers the version, "立即更新"
    // opens the address. Returns the alert (none without a tab bar controller).
    std::shared_ptr<ui::AlertView> showUpdateReminder(const fnd::Json& info);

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
    std::shared_ptr<ui::View> dimmingView_;
    HeldSettings held_;
    double timeInterval_ = 0;
};
