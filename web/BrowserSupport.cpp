/*
 * Classifies links, builds a page's first request and reaches live-schedule screens through the
 * current application shell. The link tests work on the raw address text and compare it with hosts
 * from the host table or RouterHosts. Where the shell or the live-schedule stack is absent, the
 * screen lookups give null and the dimming call does nothing. Product loading answers through a
 * callback instead of a return value.
 */
#include "web/BrowserSupport.h"

#include "ui/ApplicationShell.h"
#include "core/AppNamedAddresses.h"
#include "core/HostTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/View.h"
#include "web/Router.h"
#include "web/RouterHosts.h"

#include <cctype>
#include <cstdlib>

namespace browser {

// Only the major and minor parts count: "7.1.2" gives 1047.25, "8.3" gives 1144.17 and "8.4" about
// 1144.18, just above kRouterAtOnceFoundationVersion. Text without a leading number parses as
// major 0 and gets 993.0.
double foundationVersionNumber() {
    // The Foundation versions of the system releases the program distinguishes.
    const std::string version = ui::Device::currentDevice().systemVersion();
    char* rest = nullptr;
    const long major = std::strtol(version.c_str(), &rest, 10);
    const long minor = (rest && *rest == '.') ? std::strtol(rest + 1, nullptr, 10) : 0;
    if (major < 7) return 993.0;
    if (major == 7) return minor >= 1 ? 1047.25 : 1047.20;
    if (major == 8) {
        if (minor >= 4) return 1144.17 + 0.01;
        if (minor >= 3) return 1144.17;
        return 1140.11;
    }
    return 1240.1;
}

std::optional<std::string> appStoreItemId(const std::string& urlText) {
    std::string storeHost = HostTable::shared().host("appStore");
    // The scheme is cut off so that http and https links both match the bare host.
    if (const auto scheme = storeHost.find("://"); scheme != std::string::npos) storeHost.erase(0, scheme + 3);
    if (storeHost.empty() || urlText.find(storeHost) == std::string::npos) return std::nullopt;
    const auto marker = urlText.find("/id");
    if (marker == std::string::npos) return std::nullopt;
    std::string id = urlText.substr(marker + 3);
    const auto question = id.find('?');
    // With neither separator, find returns npos and substr keeps the whole rest: "/id123?mt=8" and
    // "/id123" both give "123".
    id = id.substr(0, question != std::string::npos ? question : id.find('&'));
    if (id.empty() || !std::isdigit(static_cast<unsigned char>(id.front()))) return std::nullopt;
    return id;
}

bool isOwnNativePage(const std::string& urlText) {
    // The emptiness test must come first, because searching for an empty host matches at position
    // 0 and would rule out every address.
    const std::string liveHost = RouterHosts::textLiveWebHost();
    return RouterHosts::isOwnSiteURL(urlText) && (liveHost.empty() || urlText.find(liveHost) == std::string::npos) &&
           Router::nativeTypesAsWebURL(urlText) != Router::kWebPage;
}

fnd::UrlRequest firstLoadRequest(const fnd::Url& url) {
    fnd::UrlRequest request(url);
    request.allowsLocalNetwork = isAddressTheAppNames(url);
    return request;
}

std::shared_ptr<ui::NavigationController> liveScheduleNavigation() {
    const auto shell = ApplicationShell::current();
    return shell ? shell->liveScheduleStack() : nullptr;
}

std::shared_ptr<ui::ViewController> liveScheduleFirstScreen() {
    const auto navigation = liveScheduleNavigation();
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return navigation->viewControllers().front();
}

void loadProductPage(const std::string& itemId,
                     std::function<void(const std::shared_ptr<svc::StoreProductViewController>&, bool ok)> loaded) {
    auto product = ui::ViewController::create<svc::StoreProductViewController>();
    // The cast gives null when there is no first screen or when it does not implement the delegate
    // interface.
    product->setDelegate(std::dynamic_pointer_cast<svc::StoreProductViewControllerDelegate>(liveScheduleFirstScreen()));
    // Capturing product keeps the controller alive until the answer arrives. Success is judged by
    // the absence of an error, not by the bool.
    product->loadProduct(itemId, [product, loaded = std::move(loaded)](bool, const std::optional<fnd::Error>& error) {
        if (error) {
            fnd::log(fnd::stringWithFormat("Error %@ with User Info %@.", error->localizedDescription,
                                           error->userInfo.dump()));
        }
        loaded(product, !error);
    });
}

void sendDimmingViewToBack() {
    const auto shell = ApplicationShell::current();
    if (!shell) return;
    const auto dimming = shell->dimmingView();
    if (const auto parent = dimming ? dimming->superview() : nullptr) parent->sendSubviewToBack(dimming);
}

}  // namespace browser
