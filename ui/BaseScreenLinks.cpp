#include "ui/BaseScreenLinks.h"

#include "app/AppDelegate.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "net/QVAnalyticsManager.h"
#include "net/QVStatisModel.h"
#include "net/QVStatisServiceHelper.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/ViewController.h"


// NOT CONNECTED YET: application delegate `ningMaskblockV` (bring to front of its window).
void BaseScreenLinks::bringDimmingViewToFront() {}

// NOT CONNECTED YET: `rootNAVC` of the application delegate.
std::shared_ptr<ui::NavigationController> BaseScreenLinks::rootNAVC() { return nullptr; }

// NOT CONNECTED YET: the view of the application delegate's `menuController`.
std::shared_ptr<ui::View> BaseScreenLinks::menuControllerView() { return nullptr; }

// NOT CONNECTED YET: `setCurrentVCClass:` of the application delegate's `rootNAVC`.
void BaseScreenLinks::setCurrentVCClass(const std::string& /*className*/) {}

std::shared_ptr<ui::TabBarController> BaseScreenLinks::tabBarCtrl() {
    const auto shell = AppDelegate::shareAppDelegate();
    return shell ? shell->tabBarCtrl : nullptr;
}

// NOT CONNECTED YET: the held "rotate" setting of the application delegate (off until then).
bool BaseScreenLinks::autoRotateSetting() { return false; }

// NOT CONNECTED YET: the no-network flag of the application delegate (online until then).
bool BaseScreenLinks::noNetwork() { return false; }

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

// NOT CONNECTED YET: a new `QVStatisConfigInfo` handed to `submitConfigInfoToServerWithStatisModel:`.
void BaseScreenLinks::submitSettingsSnapshot() {}

void BaseScreenLinks::logWithName(const std::string& name, const std::optional<std::string>& url,
                                  const std::optional<std::int64_t>& matchId) {
    QVAnalyticsManager::logWithName(fnd::Json(name), url ? fnd::Json(*url) : fnd::Json(),
                                    matchId ? fnd::Json(*matchId) : fnd::Json());
}

// NOT CONNECTED YET: `logPreferences` of `QVAnalyticsManager`.
void BaseScreenLinks::logPreferences() {}

// NOT CONNECTED YET: `openPageWithItemID:ViewController:` of `QVALiTradeHelper`.
void BaseScreenLinks::openShopItem(const std::string& /*itemId*/, const std::shared_ptr<ui::ViewController>& /*from*/) {}

// NOT CONNECTED YET: `openSharePageURLWithString:shareTitle:shareImage:ViewController:` of `QVALiTradeHelper`.
void BaseScreenLinks::openSharePage(const std::string& /*url*/, const std::string& /*title*/,
                                    const std::string& /*image*/, const std::shared_ptr<ui::ViewController>& /*from*/) {}

// NOT CONNECTED YET: `displayWebViewOrNativeFromViewController:andURLString:` of `Router`.
void BaseScreenLinks::displayWebViewOrNative(const std::shared_ptr<ui::ViewController>& /*from*/,
                                             const std::string& /*url*/) {}

gfx::Image BaseScreenLinks::imageWithTintColor(const gfx::Image& image, const gfx::Color& color) {
    return ::imageWithTintColor(image, color);
}
