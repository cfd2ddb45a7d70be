#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Url;
struct UrlRequest;
}  // namespace fnd
namespace svc {
class StoreProductViewController;
}  // namespace svc
namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

// What the in-app browsers share: the system's Foundation version, App Store links, the
// product page, the own-native-link test and the live-schedule tab.
namespace browser {

// The Foundation version number of the system the program runs as (from its version text).
double foundationVersionNumber();
// Above these, the product page is presented by the browser itself / the router opens at once.
inline constexpr double kProductPageFoundationVersion = 1047.25;
inline constexpr double kRouterAtOnceFoundationVersion = 1144.17;

// The App Store item id of a link on the App Store's web host: the text after the first "/id",
// cut before the first "?" or, when there is none, the first "&". None for any other link, and
// for a store link whose "/id" is not followed by a digit (it is then an ordinary link).
std::optional<std::string> appStoreItemId(const std::string& urlText);

// A service page of the own domain, not on the text-live web host, that the router shows
// natively.
bool isOwnNativePage(const std::string& urlText);

// The request of a browser page's first load. A page of a host the app does not name itself
// (in its host table; a connect-to entry places hosts as well) is judged on the address it
// dials: a name that resolves to this machine or a private network reaches nothing there.
fnd::UrlRequest firstLoadRequest(const fnd::Url& url);

// The live-schedule tab's navigation stack and its first screen.
std::shared_ptr<ui::NavigationController> liveScheduleNavigation();
std::shared_ptr<ui::ViewController> liveScheduleFirstScreen();

// A product page for the item whose delegate is the live schedule's first screen; it loads
// the product and then calls `loaded` with it and whether it loaded (an error is written to
// the console first).
void loadProductPage(const std::string& itemId,
                     std::function<void(const std::shared_ptr<svc::StoreProductViewController>&, bool ok)> loaded);

// Sends the window-wide dimming view to the back.
void sendDimmingViewToBack();

}  // namespace browser
