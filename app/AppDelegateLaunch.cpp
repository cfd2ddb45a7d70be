/*
 * Runs the application's start-up sequence and its moves to the background and back. Launch builds
 * the window and pages, puts the launch screen in front as root controller, then starts the kits
 * and the local video server. Entering the background stops the server and the network watcher and
 * notes the time; the return restarts them and uses the length of the absence to choose between a
 * splash, a banner refresh and other notices. Waiting pushes are held back while a launch screen
 * is on the window, so splash handling and push routing depend on each other through shared flags.
 */
#include "app/AppDelegate.h"

#include "app/KRTAdViewController.h"
#include "app/KRTBannerItem.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/DateExtensions.h"
#include "core/HostTable.h"
#include "core/DeviceIdentity.h"
#include "core/StripNulls.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/net/BackgroundDownloadSession.h"
#include "platform/foundation/net/HttpFileServer.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/PushService.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/WeiboKit.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "platform/ui/theme/ThemeManager.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kActivityImagesPath = "/activities/material/json.htm";

// The main content host of the host table over plain http.
std::string plainMainContentBase() {
    // The host may be stored with a scheme; cutting three characters past the start of "://"
    // leaves the bare host. With "https" the match is at index 5 and the cut at 8. A host without
    // a scheme is used as it stands.
    std::string host = HostTable::shared().host("mainContent");
    const auto scheme = host.find("://");
    if (scheme != std::string::npos) host = host.substr(scheme + 3);
    return "http://" + host;
}

// The video server's port: the setting, or QUORVEX_VIDEO_PORT when set (0 picks a free one).
int videoServerPort() {
    // An empty variable counts as not set. Text that does not begin with a number becomes 0
    // through atoi, so it also asks for a free port.
    if (const char* text = std::getenv("QUORVEX_VIDEO_PORT"); text && *text) return std::atoi(text);
    return static_cast<int>(ServiceKeys::number("videoServerPort", AppDelegate::kDefaultVideoServerPort));
}

bool serviceSwitchOn(const char* name) { return ServiceKeys::number(name, 0) != 0; }

// Returns a reference either into config or to one static null value, so a missing key and a
// config that is no object look the same to callers. The reference is valid only as long as config
// is, so do not pass a temporary.
const fnd::Json& advertValue(const fnd::Json& config, const char* key) {
    static const fnd::Json none;
    if (!config.is_object()) return none;
    const auto found = config.find(key);
    return found == config.end() ? none : *found;
}

// A value that cannot be read as an integer counts as 0. For a time limit that means an absence of
// one second is already enough; for the daily splash limit it means no splash at all.
long long advertInteger(const fnd::Json& config, const char* key) {
    return fnd::jsonAsLongLong(fnd::Json(stripNullWithString(advertValue(config, key)))).value_or(0);
}

}  // namespace

bool AppDelegate::responds(ui::ApplicationDelegate::Op op) const {
    using Op = ui::ApplicationDelegate::Op;
    switch (op) {
        case Op::DidFinishLaunchingWithOptions:
        case Op::DidEnterBackground:
        case Op::WillEnterForeground:
        case Op::DidBecomeActive:
        case Op::HandleEventsForBackgroundURLSessionCompletionHandler:
        case Op::DidRegisterForRemoteNotificationsWithDeviceToken:
        case Op::OpenURLSourceApplicationAnnotation:
        case Op::DidReceiveRemoteNotification:
        case Op::DidReceiveRemoteNotificationFetchCompletionHandler:
            return true;
        default:
            return false;
    }
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application, const fnd::Json& options) {
    fnd::BackgroundDownloadSession::removeLeftoverFiles();
    ui::ThemeColorTable::sharedTable().loadResource(ui::ThemeColorTable::kDefaultResource);
    ui::ThemeManager::sharedManager().setChangesStatusBar(false);
    // The observers and the posted start hold the delegate weakly, so a callback that comes after
    // its destruction does nothing and none of them keeps it alive.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, kit::kPushCustomMessageNotification, [weak](const fnd::Notification& notification) {
        if (const auto self = weak.lock()) self->messagePushNotification(notification.userInfo);
    });
    kit::PushService::shared().resetBadge();
    application.setApplicationIconBadgeNumber(0);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    kit::Analytics::shared().setCrashReportEnabled(false);
    window = ui::Window::create(ui::Screen::mainScreen().bounds());
    window->setBackgroundColor(gfx::Color::black());
    // The order matters: the settings supply the night brightness that the dimming view fades to,
    // and that view can only be made once the window exists.
    getDefaultSetting();
    ningMaskblockV();
    creatSideMenuAndMainViewController();
    setAppConfig();
    if (const auto& registerKits = PageServices::shared().registerKits) registerKits();
    // Registered before the launch screen becomes the root controller, so that its dismissal
    // cannot be missed and leave pushes waiting.
    center.addObserver(this, kDidDismissAdViewController, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->adViewControllerDidDismiss();
    });
    center.addObserver(this, ui::kScreenBrightnessDidChangeNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->brightnessDidChange();
    });
    // The launch screen, not the root navigation stack built above, is the first root controller.
    // While it stays there, launchScreenOnWindow() returns true and arriving pushes keep waiting.
    window->setRootViewController(ui::ViewController::create<KRTAdViewController>());
    window->makeKeyAndVisible();
    setupOtherSetting(options);
    prepareVideoServer();
    // The server's library loads with its first start, which waits until the first screen is up.
    fnd::RunLoop::main().post(weak, [](AppDelegate& self) {
        if (ui::Application::sharedApplication().applicationState() != ui::ApplicationState::Background)
            self.startServer();
    });
    fetchActivityImages();
    return true;
}

void AppDelegate::setupOtherSetting(const fnd::Json& launchOptions) {
    launchOptionsUMeng(launchOptions);
    setupJPush(launchOptions);
    checkNetworkChange();
}

// The keys, ids and secrets are settings; the share service's logging and the Weibo kit's debug
// mode would write tokens to the console, so they are settings too, off unless switched on.
void AppDelegate::launchOptionsUMeng(const fnd::Json& /*launchOptions*/) {
    auto& analytics = kit::Analytics::shared();
    analytics.setAppVersion(appShortVersion());
    analytics.setCrashReportEnabled(false);
    analytics.start(ServiceKeys::value("analyticsAppKey"), 0, "");
    analytics.updateOnlineConfig();

    auto& share = kit::ShareService::shared();
    share.setLogEnabled(serviceSwitchOn("shareServiceLogging"));
    // The share service runs under the same key as analytics. WeChat and QQ share one redirect
    // address, while Weibo has its own.
    share.setAppKey(ServiceKeys::value("analyticsAppKey"));
    const std::string redirect = ServiceKeys::value("shareRedirectURL");
    share.setPlatform(kit::kSharePlatformWeChatSession, ServiceKeys::value("weChatAppId"),
                      ServiceKeys::value("weChatAppSecret"), redirect);
    share.setPlatform(kit::kSharePlatformQQ, ServiceKeys::value("qqAppId"), ServiceKeys::value("qqAppKey"), redirect);
    share.setQQWebViewAuthorizationSupported(true);
    share.setPlatform(kit::kSharePlatformWeibo, ServiceKeys::value("weiboAppKey"), ServiceKeys::value("weiboAppSecret"),
                      ServiceKeys::value("weiboRedirectURL"));

    auto& weibo = kit::WeiboKit::shared();
    weibo.setDebugMode(serviceSwitchOn("weiboDebugMode"));
    weibo.registerApp(ServiceKeys::value("weiboAppKey"));
}

void AppDelegate::setupJPush(const fnd::Json& launchOptions) {
    auto& push = kit::PushService::shared();
    const auto& pushSwitchedOn = PageServices::shared().pushSwitchedOn;
    // A missing switch function counts as switched off. Registering with no types then takes the
    // place of the full set-up, and the push client is not given its key.
    if (!pushSwitchedOn || !pushSwitchedOn()) {
        push.registerForRemoteNotificationTypes(0);
        return;
    }
    push.registerForRemoteNotificationTypes(kit::PushService::kTypeBadge | kit::PushService::kTypeSound |
                                            kit::PushService::kTypeAlert);
    push.setup(launchOptions, ServiceKeys::value("pushAppKey"), "App Store", true, stringWithIDFA());
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& /*application*/,
                                                                               const std::string& deviceToken) {
    kit::PushService::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::backgroundToInitData() {
    // This has to come first, because startServer() returns at once when no server has been built.
    prepareVideoServer();
    startServer();
}

void AppDelegate::prepareVideoServer() {
    auto& application = ui::Application::sharedApplication();
    application.setStatusBarHidden(true, ui::StatusBarAnimation::None);
    application.setStatusBarHidden(false, ui::StatusBarAnimation::None);
    // A further call replaces the earlier server object, so the type, port and document root are
    // all set afresh here, before any start.
    httpServer_ = std::make_unique<fnd::HttpFileServer>();
    httpServer_->setType("_http._tcp.");
    httpServer_->setPort(videoServerPort());
    const auto root = fnd::AppFolders::documents() / "videos";
    // The folder is created before it becomes the document root, since a new installation does not
    // have it yet.
    fnd::FileSystem::createDirectory(root);
    httpServer_->setDocumentRoot(root);
}

void AppDelegate::startServer() {
    if (!httpServer_) return;
    auto error = httpServer_->start();
    const int wanted = httpServer_->port();
    // With a wanted port of 0 the first attempt already asked for any free port, so a second try
    // would gain nothing.
    if (error && wanted != 0) {
        // The port is taken (another copy of the program): a free one serves instead, and the
        // local playlist addresses follow the port listened on.
        fnd::log("HTTP Server: port " + std::to_string(wanted) + " is taken (" + error->localizedDescription +
                 "); serving on a free port");
        httpServer_->setPort(0);
        error = httpServer_->start();
        // Puts the configured port back after the fallback, whether or not it worked, so that the
        // next start, for instance on the return to the foreground, tries the configured port
        // first again.
        httpServer_->setPort(wanted);
    }
    if (error) fnd::log("Error starting HTTP Server: " + error->localizedDescription);
}

void AppDelegate::fetchActivityImages() {
    RequsetManager::requestFeedBackBlock(
        [](const RequestResultPtr& result) {
            // A failed request or an answer that is not a list ends the prefetch quietly. Entries
            // without a text "img" are skipped one by one, so a single bad entry does not cost the
            // others their pictures.
            if (!result || !result->data || !result->data->is_array()) return;
            std::vector<std::string> urls;
            for (const auto& item : *result->data) {
                if (!item.is_object()) continue;
                const auto img = item.find("img");
                if (img != item.end() && img->is_string()) urls.push_back(img->get<std::string>());
            }
            if (!urls.empty()) ui::ImageManager::shared()->prefetch(urls);
        },
        plainMainContentBase() + kActivityImagesPath);
}

void AppDelegate::brightnessDidChange() {
    if (!ui::ThemeManager::sharedManager().isNight()) return;
    // The darker the screen, the stronger the dimming, from 0 at full brightness to 0.5 at the
    // lowest. A brightness of 0.4 gives (1 - 0.4) * 0.5 = 0.3, which is saved as "0.300000".
    const float level = static_cast<float>((1.0 - ui::Screen::mainScreen().brightness()) * 0.5);
    setNightBrightness(level);
    if (const auto dimming = ningMaskblockV()) dimming->setAlpha(level);
    SettingsFile::setValue("night", fnd::stringWithFormat("%f", static_cast<double>(level)));
}

// A splash that was ended early for a newer one posts its dismissal too: pushes wait for the
// screen that is still shown.
void AppDelegate::adViewControllerDidDismiss() {
    if (!launchScreenOnWindow()) signalWaitingPush();
}

// Does nothing when no push waits, so the splash dismissal, the delayed release and the activation
// can each call it without checking first.
void AppDelegate::signalWaitingPush() {
    if (isOpenByPushing) routeWaitingPushes();
}

void AppDelegate::applicationDidEnterBackground(ui::Application& /*application*/) {
    // Only stopped, not destroyed: the return to the foreground starts the same object again with
    // its port and folder still set.
    if (httpServer_) httpServer_->stop();
    if (hostReach_) hostReach_->stopNotifier();
    // The watcher is dropped together with its observer, and applicationWillEnterForeground()
    // calls checkNetworkChange() to begin watching again.
    hostReach_.reset();
    fnd::NotificationCenter::defaultCenter().removeObserver(this, fnd::Reachability::kReachabilityChangedNotification);
    enterToBGTime_ = Common::getNowDate();
}

// The day's date is part of the key, so the count begins at 0 each day without a reset. Reader and
// writer must both build the key here.
std::string AppDelegate::splashOnReturnDailyKey() {
    return fnd::stringWithFormat("%@AdFromBackgroundKey", jsonStringFromDate(fnd::Date::now()));
}

bool AppDelegate::shouldShowSplashOnReturn(long long absence, const fnd::Json& advertConfig,
                                           const KRTBannerItem* startupScreen, long long shownToday) {
    if (stripNullWithString(advertValue(advertConfig, "splash_bk")) != "enable") return false;
    // The absence must exceed the limit, while the count must stay below its own. With a time of
    // 60 and 3 showings, an absence of 60 shows nothing and 61 does; the third splash of the day
    // still appears and the fourth does not.
    if (absence <= advertInteger(advertConfig, "splash_bk_time")) return false;
    if (shownToday >= advertInteger(advertConfig, "splash_bk_show_times")) return false;
    if (!startupScreen) return false;
    // Content is enough by itself, even when the item is not enabled; an address counts only
    // together with the enable flag.
    return !startupScreen->content.empty() || (startupScreen->enable && !startupScreen->url.empty());
}

void AppDelegate::applicationWillEnterForeground(ui::Application& application) {
    kit::PushService::shared().resetBadge();
    application.setApplicationIconBadgeNumber(0);
    startServer();
    checkNetworkChange();
    const fnd::Date back = Common::getNowDate();
    // The cast drops fractions, so 61.9 seconds count as 61. Without a recorded move to the
    // background the absence is 0.
    const long long absence =
        enterToBGTime_ ? static_cast<long long>(back.timeIntervalSince(*enterToBGTime_)) : 0;
    const AppConfig& config = AppConfig::sharedManager();
    const fnd::Json& advert = config.advert_config;
    const long long shownToday = fnd::UserDefaults::standard().integerForKey(splashOnReturnDailyKey());
    if (shouldShowSplashOnReturn(absence, advert, config.startupScreen.get(), shownToday)) {
        showSplashOnReturn(shownToday);
    } else {
        const std::weak_ptr<AppDelegate> weak = weak_from_this();
        // Keeps applicationDidBecomeActive(), which follows on a return, from routing the pushes
        // before the half second is over. When a splash is shown instead, its dismissal releases
        // them.
        foregroundReleasePending_ = true;
        fnd::RunLoop::main().postAfter(0.5, [weak] {
            if (const auto self = weak.lock()) {
                self->foregroundReleasePending_ = false;
                self->signalWaitingPush();
            }
        });
    }
    // This check and the next do not depend on the splash decision, so one return can show a
    // splash and post both notices.
    if (stripNullWithString(advertValue(advert, "other_bk")) == "enable" &&
        absence > advertInteger(advert, "other_bk_time")) {
        fnd::NotificationCenter::defaultCenter().post(kShouldRefreshBanner);
    }
    if (absence > config.backgroundTime()) fnd::NotificationCenter::defaultCenter().post(kEnterBackGroundLongTime);
}

void AppDelegate::showSplashOnReturn(long long shownToday) {
    // A splash of an earlier return that is still shown ends first: replacing its controller
    // alone would leave its view on the window for good.
    if (splashOnReturn_) splashOnReturn_->dismiss();
    splashOnReturn_ = ui::ViewController::create<KRTAdViewController>();
    splashOnReturn_->shouldRemove = true;
    auto& defaults = fnd::UserDefaults::standard();
    // The splash is counted before it is displayed, so it uses up one of the day's showings
    // whatever its screen then loads.
    defaults.setInteger(shownToday + 1, splashOnReturnDailyKey());
    defaults.synchronize();
    if (window) {
        window->addSubview(splashOnReturn_->view());
        // A newly added subview lies on top, so without this step the splash would cover the
        // dimming view and appear at full brightness at night.
        if (const auto dimming = ningMaskblockV()) window->bringSubviewToFront(dimming);
    }
    splashOnReturn_->showOrRequestStartUpScreen();
}

void AppDelegate::applicationDidBecomeActive(ui::Application& application) {
    if (application.applicationIconBadgeNumber() != 0) application.setApplicationIconBadgeNumber(0);
    // A push that arrived while the application was inactive but on screen has no launch
    // screen or return to wait for.
    if (!foregroundReleasePending_ && !launchScreenOnWindow()) signalWaitingPush();
}

bool AppDelegate::launchScreenOnWindow() const {
    // Covers the launch screen of a cold start, which is the window's root controller; the splash
    // on return is a subview instead and is tested below.
    if (window && window->rootViewControllerAs<KRTAdViewController>()) return true;
    // The controller is kept after its splash has ended, so its existence proves nothing; only a
    // view that still has a superview counts. Asking isViewLoaded() first avoids creating the view
    // just for this test.
    return splashOnReturn_ && splashOnReturn_->isViewLoaded() && splashOnReturn_->view()->superview();
}

void AppDelegate::applicationHandleEventsForBackgroundURLSessionCompletionHandler(ui::Application& /*application*/,
                                                                                  const std::string& /*identifier*/,
                                                                                  std::function<void()> completion) {
    // The handler is only stored here; calling it is left to the downloader once its events are
    // done.
    setBackgroundSessionCompletionHandler(std::move(completion));
}

std::function<void()> AppDelegate::backgroundSessionCompletionHandler() const {
    // The handler is copied under the lock and called by the receiver outside it. The receiver can
    // therefore clear it through the setter, which takes the same non-recursive mutex, without a
    // deadlock.
    const std::lock_guard lock(completionMutex_);
    return backgroundSessionCompletionHandler_;
}

void AppDelegate::setBackgroundSessionCompletionHandler(std::function<void()> handler) {
    const std::lock_guard lock(completionMutex_);
    backgroundSessionCompletionHandler_ = std::move(handler);
}
