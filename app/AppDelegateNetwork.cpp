/*
 * Follows the device's connection and turns changes into app-wide state. checkNetworkChange
 * installs a watcher whose notifications reach updateNetWorkState through reachabilityChanged.
 * That method reads the status afresh and sorts it into WiFi, another connection or none. It
 * compares this with the onWiFi and networkLost values before overwriting them, which is how it
 * tells a recovery from an unchanged state.
 */
#include "app/AppDelegate.h"

#include "app/NetworkState.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "ui/SingleShowAlert.h"
#include "ui/Tosat.h"

namespace {

// The host the watcher is made for; every watcher reports the machine's own status.
constexpr const char* kReachabilityProbeHost = "www.qv.quorvex.test";
constexpr float kCellularToastSeconds = 4;

}  // namespace

void AppDelegate::checkNetworkChange() {
    // A repeated call replaces the watcher: the old one is stopped here and its observer removed
    // below, so one change is not handled twice.
    if (hostReach_) hostReach_->stopNotifier();
    hostReach_ = fnd::Reachability::withHostName(kReachabilityProbeHost);
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.removeObserver(this, fnd::Reachability::kReachabilityChangedNotification);
    // The handler holds a weak pointer, so the notification center does not keep the delegate
    // alive.
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    center.addObserver(this, fnd::Reachability::kReachabilityChangedNotification,
                       [weak](const fnd::Notification&) {
                           if (const auto self = weak.lock()) self->reachabilityChanged();
                       },
                       hostReach_.get());
    hostReach_->startNotifier();
}

void AppDelegate::reachabilityChanged() { updateNetWorkState(); }

void AppDelegate::updateNetWorkState() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    if (fnd::Reachability::forLocalWiFi()->currentReachabilityStatus() == fnd::NetworkStatus::ReachableViaWiFi) {
        // Read before it is cleared: the post marks a return from no network and is skipped when
        // the connection was never lost.
        if (networkLost()) center.post(kEnterBackGroundLongTime);
        setNetworkLost(false);
        setOnWiFi(true);
        return;
    }
    // WiFi has been ruled out above, so whatever still reaches the internet is treated as mobile
    // data.
    if (fnd::Reachability::forInternetConnection()->currentReachabilityStatus() != fnd::NetworkStatus::NotReachable) {
        const bool active = ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Active;
        if (onWiFi() || active) Tosat::showToast("正在使用移动蜂窝网络", kCellularToastSeconds);
        if (networkLost()) center.post(kEnterBackGroundLongTime);
        setOnWiFi(false);
        setNetworkLost(false);
        const auto& holdDownloads = PageServices::shared().holdDownloadsOnMobileData;
        // Downloads are held only while the downVideo setting is 0 and a handler has been
        // installed.
        if (SettingValues::shared().downVideo == 0 && holdDownloads) holdDownloads();
        return;
    }
    setOnWiFi(false);
    setNetworkLost(true);
    // The one app-wide alert: its texts are those of its first use.
    if (const auto alert = SingleShowAlert::sharedWithTitle("提醒", "您的网络不给力", {}, "确定", std::nullopt)) {
        alert->show();
    }
}
