// The pages' services that the shell calls, handed to it through PageServices.
#include "program/composition/Composition.h"

#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/QVFeedbackPushObject.h"
#include "app/PageServices.h"
#include "core/AppConfig.h"
#include "follow/AttentionTeamManager.h"
#include "follow/LocalNotificationsManager.h"
#include "follow/PushConfig.h"
#include "mall/QVALiTradeHelper.h"
#include "mall/QVJDKeplerHelper.h"
#include "news/HistoryManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/kits/QQKit.h"
#include "video/DownManager.h"
#include "video/KRTTvConfigHelper.h"
#include "video/QVHTTPFilterHelper.h"
#include "video/QVPlayConfigModel.h"
#include "web/QVUMengShareManager.h"

namespace {

// Replaces the stored configurations only when at least one entry could be read. A value that is
// not an array, an empty array or one with no usable entry leaves `config.play_configs` as it was.
void readPlayConfigs(const fnd::Json& list, AppConfig& config) {
    if (!list.is_array()) return;
    std::vector<std::shared_ptr<QVPlayConfigModel>> models;
    for (const auto& item : list) {
        // One odd entry does not spoil the rest: from a list holding the number 5 and one readable
        // object, the object's model is still stored.
        if (!item.is_object()) continue;
        // The conversion can come back empty, and such an entry is dropped, so the stored list can
        // be shorter than the received one and its indexes need not match.
        if (auto model = fnd::modelFromJson<QVPlayConfigModel>(item)) {
            models.push_back(std::make_shared<QVPlayConfigModel>(std::move(*model)));
        }
    }
    // The new list is built completely before it is moved in, so it takes the place of the old one
    // as a whole and is never merged with it.
    if (!models.empty()) config.play_configs = std::move(models);
}

bool handleShareURL(const std::string& url) { return QVUMengShareManager::shareInstance()->handleOpenURL(url); }

// The sign-in in progress says which application the address returns from.
bool handleOpenURL(const std::string& url) {
    // The type is read when the address arrives, not when the service is installed. The address
    // alone does not choose the handler: the same one goes to Weibo at type 1 and to QQ at type 2.
    // Types outside 1 to 5 go the way of a shared link, and the chosen handler's answer is
    // returned unchanged.
    auto& authorize = AuthorizeManager::sharedManager();
    switch (authorize.currentAuthType()) {
        case 1:
            return authorize.weiboHandleOpenURL(url);
        case 2:
            return kit::QQKit::shared().handleOpenURL(url);
        case 3:
            return authorize.weiXinHandleOpenURL(url);
        case 4:
            return QVALiTradeHelper::handleOpenURL(url);
        case 5:
            return QVJDKeplerHelper::handleOpenURL(url);
        default:
            return handleShareURL(url);
    }
}

}  // namespace

// Mostly stores callables in the shared PageServices object. The managers named inside the lambdas
// are looked up only when the shell calls a service, so installing starts no download, request or
// kit. The shell must not call a service before this has run. Running it again assigns the same
// services anew.
void installPageServices() {
    auto& services = PageServices::shared();
    services.registerKits = [] {
        KRTTvConfigHelper::sharedInstance().regsiterSDK();
        QVALiTradeHelper::initializeALiTrade();
        QVJDKeplerHelper::registerJDKepler();
    };
    services.pushSwitchedOn = [] { return PushConfig::pushGetSwitchState(); };
    services.readPlayConfigs = readPlayConfigs;
    services.playConfigsArrived = [] { QVHTTPFilterHelper::sharedInstance().setCanStart(true); };
    // The downloads are stopped before their states are changed, so the change to waiting is the
    // last step applied to the queue.
    services.holdDownloadsOnMobileData = [] {
        auto& queue = DownManager::sharedDownloadManager();
        queue.stopEveryDownload();
        queue.allVideoStateChangeToWaiting();
    };
    // Two separate entries: this one picks a handler by the sign-in type, while handleShareURL
    // goes straight to the share manager. They meet only in the default case of the switch.
    services.handleOpenURL = handleOpenURL;
    services.handleShareURL = handleShareURL;
    services.openShopPage = [](const std::string& url, const std::shared_ptr<ui::ViewController>& from,
                               const std::string& title) { QVALiTradeHelper::openPageURLWithString(url, from, title); };
    services.removeReminder = [](const std::string& eventId) { LocalNotificationsManager::removeEventWithEventID(eventId); };
    services.rescheduleReminders = [] { LocalNotificationsManager::updateAllLocalNotifition(); };
    services.takeInPushedMessage = [](const fnd::Json& message) {
        KRTMessageHelper::sharedInstacetype().addToNeedReadMessageFromDictionary(message);
    };
    services.hasUnreadMessages = [] { return KRTMessageHelper::sharedInstacetype().countOfIsNeedRead(); };
    // A value and not a callable: the notification's name is read here, once, so that the shell
    // can observe it without including the message helper.
    services.messagesChangedNotification = KRTMessageHelper::kMessageActivityNotification;
    services.openMyOrders = [](const std::shared_ptr<ui::ViewController>& from) {
        QVALiTradeHelper::openMyOrdersWithMyWebViewController(from);
    };
    services.openFeedback = [](const std::shared_ptr<ui::ViewController>& from) {
        QVFeedbackPushObject::performPushAfterRequestWithViewController(from);
    };
    services.clearReadingHistory = [] { HistoryManager::sharedDownloadManager().hisREmoveAllData(); };
    // The file name and the key are handed over as plain values too, so both sides use the same
    // constants from AttentionTeamManager. Changing either there changes it for the shell as well.
    services.favouriteTeamsFile = AttentionTeamManager::kFileName;
    services.favouriteTeamsKey = AttentionTeamManager::kTeamKey;
    services.followsAnyTeam = [] { return AttentionTeamManager::sharedManager().isHaveFocus(); };
}
