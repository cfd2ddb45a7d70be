#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
class TabBarController;
class ViewController;
class View;
}  // namespace ui
namespace gfx {
class Image;
struct Color;
}  // namespace gfx
struct KRTBannerContent;

// The calls the base screens make into the application shell, the statistics upload, the
// loading overlays, the router and the shop trade helper. Each is one function here so that
// the base screens call each service from exactly one place; the shell's settings, the router
// and the trade helper are reached through the shared services (core/SharedServices.h).
struct BaseScreenLinks {
    // Brings the shell's window-wide dimming view (`ningMaskblockV`) to the front of the window.
    static void bringDimmingViewToFront();
    // The root navigation controller (`rootNAVC`).
    static std::shared_ptr<ui::NavigationController> rootNAVC();
    // The view of the shell's drawer container controller (`menuController`), spanning the window.
    static std::shared_ptr<ui::View> menuControllerView();
    // Tells the root navigation controller (`rootNAVC`) the class of the screen on screen.
    static void setCurrentVCClass(const std::string& className);
    // The shell's main tab bar controller (`tabBarCtrl`).
    static std::shared_ptr<ui::TabBarController> tabBarCtrl();

    // The automatic-rotation setting ("rotate": 0 off, 1 on) of SettingValues.
    static bool autoRotateSetting();

    // The network watcher's `networkLost` flag.
    static bool noNetwork();

    // `hideWaitingOnViewControl:` and `hideWaitingOnView:` of `Common`.
    static void hideWaitingOnViewControl(const std::shared_ptr<ui::ViewController>& controller);
    static void hideWaitingOnView(const std::shared_ptr<ui::View>& view);

    // One page-view record handed to the statistics upload (`QVStatisModel` given to
    // `submitToServerWithStatisModel:` of `QVStatisServiceHelper`).
    static void submitPageView(const std::string& url, const std::string& name, std::int64_t matchId);
    // The settings snapshot (`QVStatisConfigInfo` to `submitConfigInfoToServerWithStatisModel:`).
    static void submitSettingsSnapshot();
    // `logWithName:url:matchId:` and `logPreferences` of `QVAnalyticsManager`.
    static void logWithName(const std::string& name, const std::optional<std::string>& url,
                            const std::optional<std::int64_t>& matchId);
    static void logPreferences();

    // `openPageWithItemID:ViewController:` and
    // `openSharePageURLWithString:shareTitle:shareImage:ViewController:` of `QVALiTradeHelper`.
    static void openShopItem(const std::string& itemId, const std::shared_ptr<ui::ViewController>& from);
    static void openSharePage(const std::string& url, const std::string& title, const std::string& image,
                              const std::shared_ptr<ui::ViewController>& from);
    // `displayWebViewOrNativeFromViewController:andURLString:` of `Router`.
    static void displayWebViewOrNative(const std::shared_ptr<ui::ViewController>& from, const std::string& url);

    // `imageWithTintColor:` of the image extensions.
    static gfx::Image imageWithTintColor(const gfx::Image& image, const gfx::Color& color);
};
