/*
 * Forwards calls from the base screens to the application shell, the shared service hooks, the
 * loading overlays and the statistics and analytics classes. No state is kept here: calls that
 * need the shell or a hook look it up anew, so one installed later is picked up. A missing shell
 * or hook turns the call into a no-op, a null pointer or false, so screens can call in without
 * checking for it first.
 */
#include "ui/BaseScreenLinks.h"

#include "ui/ApplicationShell.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "core/SharedServices.h"
#include "net/QVAnalyticsManager.h"
#include "net/QVStatisConfigInfo.h"
#include "net/QVStatisModel.h"
#include "net/QVStatisServiceHelper.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/ViewController.h"


void BaseScreenLinks::bringDimmingViewToFront() {
    const auto shell = ApplicationShell::current();
    // The window is null both without a shell and when the shell has no window; either way there
    // is nothing to reorder.
    const auto window = shell ? shell->shellWindow() : nullptr;
    if (!window) return;
    if (const auto dimming = shell->dimmingView()) window->bringSubviewToFront(dimming);
}

std::shared_ptr<ui::NavigationController> BaseScreenLinks::rootNAVC() {
    const auto shell = ApplicationShell::current();
    return shell ? shell->rootNavigationController() : nullptr;
}

std::shared_ptr<ui::View> BaseScreenLinks::menuControllerView() {
    const auto shell = ApplicationShell::current();
    const auto drawer = shell ? shell->drawerController() : nullptr;
    // Callers get null when either the shell or its drawer is absent.
    return drawer ? drawer->view() : nullptr;
}

void BaseScreenLinks::setCurrentVCClass(const std::string& className) {
    if (const auto shell = ApplicationShell::current()) shell->setCurrentScreenClass(className);
}

std::shared_ptr<ui::TabBarController> BaseScreenLinks::tabBarCtrl() {
    const auto shell = ApplicationShell::current();
    return shell ? shell->tabBarController() : nullptr;
}

bool BaseScreenLinks::autoRotateSetting() {
    const auto& autoRotates = SharedServices::shared().autoRotates;
    // An unset hook counts as rotation off, since the && stops before the empty function is
    // called.
    return autoRotates && autoRotates();
}

bool BaseScreenLinks::noNetwork() {
    const auto& networkLost = SharedServices::shared().networkLost;
    // Without a hook the network is reported as present.
    return networkLost && networkLost();
}

void BaseScreenLinks::hideWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller) {
    Common::hideWaitingOnViewControl(controller);
}

void BaseScreenLinks::hideWaitingOnView(const std::shared_ptr<ui::View>& view) { Common::hideWaitingOnView(view); }

void BaseScreenLinks::submitPageView(const std::string& url, const std::string& name, std::int64_t matchId) {
    QVStatisModel model;
    model.URL = url;
    model.name = name;
    model.matchId = matchId;
    QVStatisServiceHelper::submitToServerWithStatisModel(model);
}

void BaseScreenLinks::submitSettingsSnapshot() {
    QVStatisServiceHelper::submitConfigInfoToServerWithStatisModel(QVStatisConfigInfo());
}

void BaseScreenLinks::logWithName(const std::string& name, const std::optional<std::string>& url,
                                  const std::optional<std::int64_t>& matchId) {
    // Absent optionals are passed on as default-constructed Json values, so all three arguments
    // are supplied in every case.
    QVAnalyticsManager::logWithName(fnd::Json(name), url ? fnd::Json(*url) : fnd::Json(),
                                    matchId ? fnd::Json(*matchId) : fnd::Json());
}

void BaseScreenLinks::logPreferences() { QVAnalyticsManager::logPreferences(); }

void BaseScreenLinks::openShopItem(const std::string& itemId, const std::shared_ptr<ui::ViewController>& from) {
    // Inside this if the local reference hides the static member of the same name, so the call
    // reaches the hook instead of recursing.
    if (const auto& openShopItem = SharedServices::shared().openShopItem) openShopItem(itemId, from);
}

void BaseScreenLinks::openSharePage(const std::string& url, const std::string& title, const std::string& image,
                                    const std::shared_ptr<ui::ViewController>& from) {
    if (const auto& openSharePage = SharedServices::shared().openSharePage) openSharePage(url, title, image, from);
}

void BaseScreenLinks::displayWebViewOrNative(const std::shared_ptr<ui::ViewController>& from,
                                             const std::string& url) {
    if (const auto& openLink = SharedServices::shared().openLink) openLink(from, url);
}

gfx::Image BaseScreenLinks::imageWithTintColor(const gfx::Image& image, const gfx::Color& color) {
    // The leading :: selects the free function; the unqualified name would find this member and
    // call itself.
    return ::imageWithTintColor(image, color);
}
