/*
 * Turns a push payload or an opened URL into a screen. pushDetailVCWithDic tries the targets in a
 * fixed order: forum, mall or "other" links, shop pages, detail pages, then a module's tab, and
 * last a plain alert or reminder. Before it opens a page or tab it calls closeAllViewController,
 * so navigation starts from the first tab's root. Links and shop pages go through handlers in
 * SharedServices and PageServices that may be unset, in which case that step is skipped.
 */
#include "app/AppDelegate.h"

#include "app/PageServices.h"
#include "app/RootNAViewController.h"
#include "core/AppConfig.h"
#include "core/SharedServices.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "ui/BaeScrollViewController.h"
#include "ui/ScreensByName.h"

#include <optional>

namespace {

// Missing keys and payloads that are not objects both read as empty text, which the routing treats
// as "not given".
std::string payloadText(const fnd::Json& payload, const char* key) {
    if (!payload.is_object()) return {};
    const auto found = payload.find(key);
    return found == payload.end() ? std::string{} : stripNullWithString(*found);
}

// True when the router shows the link as a native forum or mall page.
bool opensForumOrMallPage(const std::string& url) {
    const auto& isForumOrMallPage = PageServices::shared().isForumOrMallPage;
    return isForumOrMallPage && isForumOrMallPage(url);
}

// The link as a path on the main content host.
std::string pushLinkOnContentHost(std::string link) {
    const std::string domain = AppConfig::sharedManager().urlDomain();
    // The longer prefix goes first. With domain D, "D/m/ios/json/a/1" becomes "/a/1"; removing D
    // alone first would leave "/m/ios/json" in the path.
    link = fnd::replaceAll(link, fnd::stringWithFormat("%@/m/ios/json", domain), "");
    // An empty domain is no text to search for, so this step is skipped.
    if (!domain.empty()) link = fnd::replaceAll(link, domain, "");
    return link;
}

// An unknown module gives no value rather than 0, because 0 is a real tab.
std::optional<long> tabOfModule(const std::string& module) {
    if (module == "live") return 0;
    if (module == "video") return 1;
    if (module == "news") return 2;
    return std::nullopt;
}

// Every tab root that pages (the schedule, video and news tabs) is a paging screen.
void openPageOfTabRoot(const std::shared_ptr<ui::ViewController>& screen, long long index) {
    // A root of another class fails the cast and stays as it is.
    if (const auto pages = std::dynamic_pointer_cast<BaeScrollViewController>(screen)) pages->openAppointViewAtIndex(index);
}

}  // namespace

// Closes the drawer, the pushed pages and any presented screen without animation, then selects the
// first tab. Each part is checked separately, so a missing drawer does not stop the rest.
void AppDelegate::closeAllViewController() {
    if (menuController) menuController->closeDrawerAnimated(false);
    if (rootNAVC) rootNAVC->popToRootViewControllerAnimated(false);
    if (!tabBarCtrl) return;
    if (tabBarCtrl->presentedViewController()) tabBarCtrl->dismissViewControllerAnimated(false);
    tabBarCtrl->setSelectedIndex(0);
}

void AppDelegate::pushDetailVCWithDic(const fnd::Json& payload) {
    const std::string url = payloadText(payload, "url");
    const std::string webType = payloadText(payload, "webviewtype");
    // Comes before the link test below, which would otherwise take every payload with a non-empty
    // url. This branch and the shop branch pass the url on unchanged.
    if (opensForumOrMallPage(url) || webType == "other") {
        closeAllViewController();
        if (const auto& openLink = SharedServices::shared().openLink) openLink(tabBarCtrl, url);
        return;
    }
    if (webType == "baichuan") {
        closeAllViewController();
        if (const auto& openShopPage = PageServices::shared().openShopPage) openShopPage(url, tabBarCtrl, "官方活动");
        return;
    }
    const std::string link = fnd::replaceAll(url, "/android/", "/ios/");
    if (!link.empty()) {
        closeAllViewController();
        // A missing or unreadable matchID becomes 0, so the detail screen receives the text "0".
        const auto matchId = payload.is_object() && payload.contains("matchID")
                                 ? fnd::jsonAsLongLong(payload["matchID"]).value_or(0)
                                 : 0;
        const auto page = screenNamed("QVDetailViewController",
                                      {{"link", pushLinkOnContentHost(link)},
                                       {"type", payloadText(payload, "type")},
                                       {"matchID", fnd::stringWithFormat("%d", static_cast<int>(matchId))}});
        // The other screens are already closed here, so a page that cannot be made leaves the user
        // on the first tab.
        if (!page) return;
        // Must be set before the push, which is when the navigation controller reads it.
        page->setHidesBottomBarWhenPushed(true);
        if (rootNAVC) rootNAVC->pushViewController(page, true);
        return;
    }
    const std::string module = payloadText(payload, "module_name");
    if (module.empty()) {
        // With neither link nor module, a title marks a reminder, which gets the alert with a
        // "去看看" button. Anything else shows its aps alert text with a single button.
        if (payload.is_object() && payload.contains("title")) {
            if (const auto& removeReminder = PageServices::shared().removeReminder) {
                removeReminder(payloadText(payload, "eventIdentfy"));
            }
            if (tabBarCtrl) tabBarCtrl->setSelectedIndex(0);
            showReminderAlert(payload);
        } else {
            const fnd::Json aps = payload.is_object() ? payload.value("aps", fnd::Json()) : fnd::Json();
            ui::AlertView::create("比赛提醒", payloadText(aps, "alert"), {}, "确定")->show();
        }
        return;
    }
    closeAllViewController();
    const auto tab = tabOfModule(module);
    // An unknown module stops here, after closeAllViewController has already selected the first
    // tab.
    if (!tab || !tabBarCtrl) return;
    // The tab must be selected first, because the stack below is read from the selected
    // controller.
    tabBarCtrl->setSelectedIndex(*tab);
    const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabBarCtrl->selectedViewController());
    const auto top = stack ? stack->topViewController() : nullptr;
    if (!top) return;
    top->becomeFirstResponder();
    // {"module_name": "video", "module_no": 3} selects tab 1 and opens index 3; without module_no
    // the index is 0.
    openPageOfTabRoot(top, fnd::jsonAsLongLong(payload.value("module_no", fnd::Json())).value_or(0));
}

void AppDelegate::showReminderAlert(const fnd::Json& info) {
    // Stored before the alert is shown, because alertViewClickedButtonAtIndex takes the payload
    // from here and not from the alert.
    receiveNotifitionInfo = info;
    const auto alert = ui::AlertView::create("比赛提醒", payloadText(info, "title"),
                                             std::weak_ptr<ui::AlertViewDelegate>(shared_from_this()), "取消",
                                             {"去看看"});
    alert->setTag(kReminderAlertTag);
    alert->show();
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(ui::Application& /*application*/,
                                                                const std::string& url,
                                                                const std::string& /*sourceApplication*/,
                                                                const fnd::Json& /*annotation*/) {
    const auto& handleOpenURL = PageServices::shared().handleOpenURL;
    // An installed handleOpenURL has the final say: if it returns false, the share handler is not
    // tried.
    return handleOpenURL ? handleOpenURL(url) : applicationUMentOpenURL(url);
}

bool AppDelegate::applicationUMentOpenURL(const std::string& url) {
    const auto& handleShareURL = PageServices::shared().handleShareURL;
    // Without a share handler the URL is reported as not handled.
    return handleShareURL && handleShareURL(url);
}
