#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/ApplicationDelegate.h"
#include "ui/ApplicationShell.h"

#include "platform/foundation/date/Date.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class HttpFileServer;
class Reachability;
class Timer;
}  // namespace fnd
namespace ui {
class AlertView;
class DrawerController;
class View;
class NavigationController;
class TabBarController;
class Window;
}  // namespace ui
class AppConfig;
class KRTAdViewController;
struct KRTBannerItem;
class RootNAViewController;

// The application delegate: the first of the system's objects to run and, for the life of the
// process, the holder of the window, the root navigation stack, the drawer, the tab bar with
// its five navigation stacks, the window-wide dimming view, the local video server and the
// network watcher. It runs the start-up sequence in a fixed order, the background and
// foreground rules, and loads the remote configuration at every start.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::AlertViewDelegate,
                    public ApplicationShell,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create();
    // The application's delegate (none before one was set on the application).
    static std::shared_ptr<AppDelegate> shareAppDelegate();
    ~AppDelegate() override;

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

    // The window-wide dimming view, made on first use (none without a window): black, fading in
    // to the night brightness, passing touches through.
    std::shared_ptr<ui::View> ningMaskblockV();

    // ---- The shell as the pages see it ----
    std::shared_ptr<ui::Window> shellWindow() const override { return window; }
    std::shared_ptr<ui::NavigationController> rootNavigationController() const override;
    void setCurrentScreenClass(const std::string& className) override;
    void showRootNavigationController() override;
    std::shared_ptr<ui::DrawerController> drawerController() const override { return menuController; }
    std::shared_ptr<ui::TabBarController> tabBarController() const override { return tabBarCtrl; }
    std::shared_ptr<ui::NavigationController> liveScheduleStack() const override { return navSaishiController; }
    std::shared_ptr<ui::View> dimmingView() override { return ningMaskblockV(); }
    int localVideoServerPort() const override;

    // The handler the platform handed over for background transfer events; the background
    // downloader calls it once its events are done, clearing it first. Any thread.
    std::function<void()> backgroundSessionCompletionHandler() const override;
    void setBackgroundSessionCompletionHandler(std::function<void()> handler) override;

    // Pushes that arrive while the application is not active wait, in order, on the main
    // thread until the launch screen is dismissed, 0.5 s after a return to the foreground
    // without a splash, or the application becomes active with no launch screen on the
    // window; then all of them are routed. isOpenByPushing is set while any waits.
    bool isOpenByPushing = false;
    std::size_t waitingPushCount() const { return waitingPushes_.size(); }
    // The payload of the last reminder alert shown.
    fnd::Json receiveNotifitionInfo;

    // ---- Platform callbacks ----
    using ui::AlertViewDelegate::responds;
    bool responds(ui::ApplicationDelegate::Op op) const override;
    bool applicationDidFinishLaunchingWithOptions(ui::Application& application, const fnd::Json& options) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationHandleEventsForBackgroundURLSessionCompletionHandler(ui::Application& application,
                                                                         const std::string& identifier,
                                                                         std::function<void()> completion) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                     const std::string& deviceToken) override;
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application& application, const std::string& url,
                                                       const std::string& sourceApplication,
                                                       const fnd::Json& annotation) override;
    void applicationDidReceiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo) override;
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        ui::Application& application, const fnd::Json& userInfo,
        std::function<void(ui::BackgroundFetchResult)> completion) override;
    // A reminder fired (its user info is the reminder record).
    void applicationDidReceiveLocalNotification(ui::Application& application, const fnd::Json& userInfo) override;

    // ---- Push, link and reminder routing ----
    // Routes a payload to a match page, a web or native page, a tab or the reminder alert.
    void pushDetailVCWithDic(const fnd::Json& payload);
    // Closes the drawer, pops the root stack, dismisses modal screens and selects tab 0.
    void closeAllViewController();
    // Reloads the drawer's menu (after a sign-in or sign-out changed its rows).
    void reloadLeftMenu() const override;
    // A message-centre notice ("type" "notice" or "message"; others are ignored).
    void didReceiveRemoteMessage(const fnd::Json& message);
    bool applicationUMentOpenURL(const std::string& url);
    // The reminder alert (tag 102): "去看看" routes the kept payload.
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;
    // The in-app banner of a push received while active (none when not shown), and its tap.
    const std::shared_ptr<ui::View>& pushBanner() const { return pushBanner_; }
    void pushBannerTapped();
    static constexpr long kReminderAlertTag = 102;
    static constexpr double kPushBannerSeconds = 3;

    // ---- Start-up steps ----
    // Loads the settings file into SettingValues and the night brightness.
    void getDefaultSetting();
    // Builds the five tab stacks, the tab bar, the drawer and the root navigation stack.
    void creatSideMenuAndMainViewController();
    // Analytics and share platforms, push registration, network watcher (in this order).
    void setupOtherSetting(const fnd::Json& launchOptions);
    void launchOptionsUMeng(const fnd::Json& launchOptions);
    void setupJPush(const fnd::Json& launchOptions);
    // Builds and starts the local video server on Documents/videos.
    void backgroundToInitData();
    // Builds the local video server and starts it once the first screen is up (unless the
    // application is in the background by then: its return starts it).
    void prepareVideoServer();
    // Starts the local video server; a start error is logged and ignored.
    void startServer();
    // Prefetches the activity pictures named by the main host's material list.
    void fetchActivityImages();
    void adViewControllerDidDismiss();
    void brightnessDidChange();
    // A custom message of the push client (routing is elsewhere).
    void messagePushNotification(const fnd::Json& userInfo);
    const fnd::HttpFileServer* httpServer() const { return httpServer_.get(); }

    // True when a return after `absence` whole seconds shows the launch screen over the
    // window, `shownToday` splashes having been shown today.
    static bool shouldShowSplashOnReturn(long long absence, const fnd::Json& advertConfig,
                                         const KRTBannerItem* startupScreen, long long shownToday);
    // The user-defaults key of today's splash-on-return count ("%@AdFromBackgroundKey").
    static std::string splashOnReturnDailyKey();

    // ---- Network watcher ----
    void checkNetworkChange();
    void reachabilityChanged();
    // Sets onWiFi / networkLost from the current reachability and tells the user.
    void updateNetWorkState() override;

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
    void showSplashOnReturn(long long shownToday);
    void signalWaitingPush();
    void receiveRemoteNotification(ui::Application& application, const fnd::Json& userInfo);
    void routeWaitingPushes();
    bool launchScreenOnWindow() const;
    void showPushBanner(const std::string& text, const fnd::Json& payload);
    void hidePushBanner();
    void showReminderAlert(const fnd::Json& info);
    std::vector<fnd::Json> waitingPushes_;
    bool foregroundReleasePending_ = false;
    std::shared_ptr<ui::View> pushBanner_;
    fnd::Json pushBannerPayload_;
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<ui::View> dimmingView_;
    double timeInterval_ = 0;
    std::unique_ptr<fnd::HttpFileServer> httpServer_;
    std::shared_ptr<fnd::Reachability> hostReach_;
    std::optional<fnd::Date> enterToBGTime_;
    std::shared_ptr<KRTAdViewController> splashOnReturn_;
    mutable std::mutex completionMutex_;
    std::function<void()> backgroundSessionCompletionHandler_;
};
