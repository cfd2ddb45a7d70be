/*
 * Carries out the steps that follow a login: starting the signed-in services, showing the screen
 * the user centre asks for, and refreshing the drawer. The functions keep no state and reach the
 * app through its shared objects.
 */
#include "account/LoginFlow.h"

#include "account/KRTMessageHelper.h"
#include "account/QVPhoneValidViewController.h"
#include "account/QVUserEditViewController.h"
#include "ui/ApplicationShell.h"
#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/hud/Toast.h"
#include "ui/BaseScreenLinks.h"

namespace LoginFlow {

void startSignedInServices() {
    // The sign-in is requested before the summary; nothing here waits for a result or looks at
    // one.
    auto& messages = KRTMessageHelper::sharedInstacetype();
    messages.signRequestWithForced(true);
    KRTOnlyCara::sharedInstance().sendOnlyCaraInfoToServer();
    messages.rootRequest();
}

void toast(const std::string& text, double seconds) { ui::Toast::showText(text, seconds); }

void pushOnRootNavigation(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a root stack the screen is dropped silently.
    if (const auto root = BaseScreenLinks::rootNAVC()) root->pushViewController(screen, true);
}

void followAct(const std::string& act) {
    if (act == "bind_phone") {
        pushOnRootNavigation(ui::ViewController::create<QVPhoneValidViewController>());
    } else if (act == "change_name") {
        auto editor = ui::ViewController::create<QVUserEditViewController>();
        // Set before the push, so the editor already has the flag when it appears.
        editor->isNewUser = true;
        pushOnRootNavigation(editor);
    }
}

void reloadSideMenu() {
    if (const auto shell = ApplicationShell::current()) shell->reloadLeftMenu();
}

std::string userCenterURL(const std::string& stem) {
    // The stem brings its leading slash and no extension; the dot is added here.
    return HostTable::shared().host("userCenter") + stem + "." + AppConfig::sharedManager().urlPhp;
}

}  // namespace LoginFlow
