// The pages' and the shell's services that the shared folders call, handed to them through
// SharedServices.
#include "program/composition/Composition.h"

#include "account/QVAPIHelperUserCenter.h"
#include "account/QVUserInfo.h"
#include "app/BannerOpening.h"
#include "app/NetworkState.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "app/ShellSettingsSnapshot.h"
#include "coins/QVUserMoney.h"
#include "core/SharedServices.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "mall/QVALiTradeHelper.h"
#include "net/FavouriteSportReport.h"
#include "net/OtherAppsList.h"
#include "net/QVAPIHelper.h"
#include "ui/QVLabel.h"
#include "web/Router.h"
#include "web/WebViewController.h"

namespace {

// Gives one number per followed team, in the manager's order and with repeats kept: two teams of
// kind 0 and one of kind 1 come out as three entries, not two. Following nobody gives an empty
// list.
std::vector<long long> followedTeamSports() {
    std::vector<long long> sports;
    for (const auto& team : AttentionTeamManager::sharedManager().getUserCustomFocusItems()) {
        sports.push_back(team->infoBallType);
    }
    return sports;
}

void installLinks(SharedServices& services) {
    // Wrapped in a lambda that returns nothing, so whatever the router call yields stops here.
    services.openLink = [](const std::shared_ptr<ui::ViewController>& from, const std::string& url) {
        Router::displayWebViewOrNativeFromViewController(from, url);
    };
    services.openShopItem = QVALiTradeHelper::openPageWithItemID;
    services.openSharePage = QVALiTradeHelper::openSharePageURLWithString;
    // Only builds the page and sets its address; showing it is left to the caller. Returning the
    // base controller type keeps the web page class out of the shared folders.
    services.webScreen = [](const std::string& address) -> std::shared_ptr<ui::ViewController> {
        auto page = ui::ViewController::create<WebViewController>();
        page->data = address;
        return page;
    };
    services.openBanner = openBanner;
    // This one goes into PageServices, not into the SharedServices object the function was given.
    PageServices::shared().isForumOrMallPage = Router::isForumOrMallPage;
}

void installShellState(SharedServices& services) {
    services.themedLabel = [](const gfx::Rect& frame) -> std::shared_ptr<ui::Label> { return QVLabel::create(frame); };
    // The setting is read inside the lambda, at each call, so a changed rotation setting counts
    // without installing the services again. Only the value 1 means rotating.
    services.autoRotates = [] { return SettingValues::shared().rotate == 1; };
    services.networkLost = networkLost;
    services.readShellSettings = addShellSettings;
}

void installFavouriteSport(SharedServices& services) {
    services.followedTeamSports = followedTeamSports;
    // The manager is looked up when the service is called, not while the services are being
    // installed.
    services.updatePushTags = [] { AttentionTeamManager::sharedManager().pushAPServiceUpdate(); };
    services.reportFavouriteSport = reportFavouriteSport;
    services.requestOtherAppsList = requestOtherAppsList;
}

void installUserCentre(SharedServices& services) {
    services.bindOutsideLogin = [](const std::string& userName, const std::string& openType,
                                   const std::string& openId, const std::string& pic,
                                   const std::optional<std::string>& unionid) {
        return QVAPIHelperUserCenter::loginWithUserName(QVAPIHelper::sharedInstance(), userName, openType, openId,
                                                        pic, unionid);
    };
    services.createSiteAccount = [](const std::string& userName) {
        return QVAPIHelperUserCenter::userCreateWithUserName(QVAPIHelper::sharedInstance(), userName);
    };
    services.fetchMemberRecord = [] {
        // Both optional arguments are left empty, so callers of this service have no user to name.
        // The coin balance below is fetched the same way.
        return QVAPIHelperUserCenter::fetchUserInfoWithUserId(QVAPIHelper::sharedInstance(), std::nullopt,
                                                              std::nullopt);
    };
    services.fetchCoinBalance = [] {
        return QVAPIHelperUserCenter::fetchUserMoneyWithUserId(QVAPIHelper::sharedInstance(), std::nullopt,
                                                               std::nullopt);
    };
    services.readMemberRecord = QVUserInfo::fromDictionary;
    services.readCoinBalance = QVUserMoney::fromDictionary;
    services.memberNames = [](const QVUserInfo& record) {
        // The three values are matched to MemberNames by position, so reordering that struct's
        // fields would mix up the names without a compile error.
        return SharedServices::MemberNames{record.username, record.phone, record.title};
    };
}

}  // namespace

// The four installers assign different members, so their order among themselves is free. It has to
// run before shared code calls one of these services.
void installSharedServices() {
    auto& services = SharedServices::shared();
    installLinks(services);
    installShellState(services);
    installFavouriteSport(services);
    installUserCentre(services);
}
