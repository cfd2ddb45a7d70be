/*
 * Opens the download page of an app from its address. Systems below version 6 hand the address to
 * the application object; later ones show a waiting indicator and then either the store's product
 * sheet or the in-app web screen. The sheet is used when the address contains the store's app
 * prefix and a numeric id. It is presented only after its product has loaded, and its finish comes
 * back through StoreSheetFinisher, which has it dismissed.
 */
#include "core/StoreProductPage.h"

#include "core/Common.h"
#include "core/HostTable.h"
#include "core/SharedServices.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/services/StoreProductViewController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/hud/Toast.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

std::string ownAppStorePageURL() { return HostTable::shared().host("appStore") + "/cn/app/id1020304050"; }

namespace {

constexpr const char* kEmptyAddressText = "下载的地址是空的";
constexpr double kEmptyAddressToastSeconds = 1;

// Reports the sheet's finish to the page's handler.
class StoreSheetFinisher : public svc::StoreProductViewControllerDelegate {
public:
    void productViewControllerDidFinish(svc::StoreProductViewController& sheet) override {
        ::productViewControllerDidFinish(sheet);
    }
};

// A store sheet that keeps its own finish handler alive (the sheet holds its delegate weakly).
class StoreSheet : public svc::StoreProductViewController {
public:
    void attachFinisher() {
        finisher_ = std::make_shared<StoreSheetFinisher>();
        setDelegate(finisher_);
    }

private:
    std::shared_ptr<StoreSheetFinisher> finisher_;
};

// "<store address>/cn/app/", or none when the host table names no store.
std::optional<std::string> storeAppPagePrefix() {
    const std::string store = HostTable::shared().host("appStore");
    // An empty store address would leave "/cn/app/" as the prefix, which could match pages of
    // other hosts.
    if (store.empty()) return std::nullopt;
    return store + "/cn/app/";
}

// The digits after the first "/id" up to "?" or the end; none when there are no such digits.
std::optional<std::string> itemIdentifier(const std::string& address) {
    const auto marker = address.find("/id");
    if (marker == std::string::npos) return std::nullopt;
    const auto start = marker + 3;
    // Without a "?" find gives npos, and min turns that into the end of the text. "/id123?x=1"
    // gives "123".
    const auto end = std::min(address.find('?', start), address.size());
    const std::string id = address.substr(start, end - start);
    // all_of is true for an empty text, hence the separate test. "/idea" gives "ea" and is
    // refused, as is "/id12/x".
    const bool digits = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? std::optional<std::string>(id) : std::nullopt;
}

bool systemBelowVersion6() {
    // strtod reads the leading number, so "5.1.1" counts as 5.1. A text without a number gives 0
    // and counts as below 6.
    return std::strtod(ui::Device::currentDevice().systemVersion().c_str(), nullptr) < 6.0;
}

void openStoreSheet(const std::shared_ptr<ui::ViewController>& controller, const std::string& id) {
    fnd::log(fnd::stringWithFormat("%@", id));
    auto sheet = ui::ViewController::create<StoreSheet>();
    sheet->attachFinisher();
    // Held weakly, so a pending load does not keep the screen alive; the sheet is captured
    // strongly to live until the answer arrives.
    const std::weak_ptr<ui::ViewController> weakController = controller;
    sheet->loadProduct(id, [weakController, sheet](bool, const std::optional<fnd::Error>& error) {
        const auto presenter = weakController.lock();
        if (!presenter) return;
        // Hidden before the error test, so the indicator goes away after a failed load too.
        Common::hideWaitingOnViewControl(presenter);
        if (error) {
            fnd::log(fnd::stringWithFormat("Error %@ with User Info %@.", error->localizedDescription,
                                           error->userInfo.dump()));
            return;
        }
        presenter->presentViewController(sheet, true);
    });
}

void openWebPage(const std::shared_ptr<ui::ViewController>& controller, const std::string& address) {
    const auto& webScreen = SharedServices::shared().webScreen;
    const auto page = webScreen ? webScreen(address) : nullptr;
    // An empty service entry and a null screen both end here, with nothing presented.
    if (!page) return;
    controller->presentViewController(ui::NavigationController::create(page), true);
}

}  // namespace

void downAppInnerOwnerAppWithAPPURL(const std::shared_ptr<ui::ViewController>& controller, const std::string& appURL) {
    if (appURL.empty()) {
        ui::Toast::showText(kEmptyAddressText, kEmptyAddressToastSeconds);
        return;
    }
    if (systemBelowVersion6()) {
        ui::Application::sharedApplication().openURL(appURL);
        return;
    }
    // Tested only now, because the toast and the system call above need no controller.
    if (!controller) return;
    Common::showWaitingOnViewControl(controller);
    const auto prefix = storeAppPagePrefix();
    const auto id = prefix && appURL.find(*prefix) != std::string::npos ? itemIdentifier(appURL) : std::nullopt;
    if (id) {
        openStoreSheet(controller, *id);
    } else {
        openWebPage(controller, appURL);
    }
}

// Reached from StoreSheetFinisher when the sheet reports that the user is done with it.
void productViewControllerDidFinish(svc::StoreProductViewController& storeSheet) {
    storeSheet.dismissViewControllerAnimated(true);
}
