/*
 * Turns requests to open shop pages into recorded calls and, once configured, into page screens
 * pushed on the source's navigation stack. The three open methods differ only in the path they
 * give to record, which passes the final address to showPage. Links followed in that page come
 * back to answerLink, which closes it or starts a payment. A payment with paid orders ends by
 * reopening the app through the return scheme that configure registered.
 */
#include "platform/kits/SecondTradeKit.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/kits/KitPageScreen.h"
#include "platform/kits/ShopAnswers.h"
#include "platform/kits/UrlScheme.h"
#include "platform/ui/controller/NavigationController.h"

namespace kit {

SecondTradeKit& SecondTradeKit::shared() {
    static SecondTradeKit instance;
    return instance;
}

void SecondTradeKit::asyncInit(const std::string& appKey, const std::string& secretKey, std::function<void()> success,
                               std::function<void()> /*failure*/) {
    ++initCount_;
    appKey_ = appKey;
    secretKey_ = secretKey;
    // Posted, so the callback runs after asyncInit has returned. The failure callback is never
    // called.
    if (success) fnd::RunLoop::main().post(std::move(success));
}

bool SecondTradeKit::handleOpenURL(const std::string& url) {
    // Recorded before the check, so openedURLs also lists URLs that are turned down.
    openedURLs_.push_back(url);
    return std::any_of(schemes_.begin(), schemes_.end(),
                       [&](const std::string& scheme) { return hasUrlScheme(url, scheme); });
}

void SecondTradeKit::configure(TradeKitSettings settings) {
    // Must come before the move, which may empty the string. Schemes from earlier configurations
    // stay accepted.
    schemes_.insert(settings.returnScheme);
    settings_ = std::move(settings);
}

void SecondTradeKit::openNavigationPage(const std::shared_ptr<ui::ViewController>& source, int jumpType,
                                        const fnd::Json& customParams) {
    record({OpenCall::Kind::Navigation, {}, source, jumpType, customParams}, "/");
}

void SecondTradeKit::openItemDetailPage(const std::string& sku, const std::shared_ptr<ui::ViewController>& source,
                                        int jumpType, const fnd::Json& customParams) {
    // Encoding keeps the SKU a single path segment: "a/b" opens "/item/a%2Fb".
    record({OpenCall::Kind::ItemBySku, sku, source, jumpType, customParams}, "/item/" + shopPathSegment(sku));
}

void SecondTradeKit::openURLPage(const std::string& url, const std::shared_ptr<ui::ViewController>& source,
                                 int jumpType, const fnd::Json& customParams) {
    // The empty path tells record to use the URL itself instead of the shop address.
    record({OpenCall::Kind::Url, url, source, jumpType, customParams}, "");
}

void SecondTradeKit::record(OpenCall call, const std::string& pagePath) {
    const auto source = call.source.lock();
    // Copied out before the call is moved into opens_, as is the source above.
    const std::string url = call.kind == OpenCall::Kind::Url ? call.value : std::string();
    opens_.push_back(std::move(call));
    // The call is already recorded here; without settings or a live source only the page is left
    // out, for URL pages too.
    if (!settings_ || !source) return;
    showPage(source, pagePath.empty() ? url : settings_->shopAddress + pagePath);
}

void SecondTradeKit::showPage(const std::shared_ptr<ui::ViewController>& source, const std::string& address) {
    const auto navigation = source->navigationController();
    if (!navigation || address.empty()) return;
    auto page = ui::ViewController::create<KitPageScreen>();
    page->setTitle("球迷集市");
    page->setHidesBottomBarWhenPushed(true);
    // A strong pointer inside the page's own link handler could keep the page alive through
    // itself.
    const std::weak_ptr<ui::ViewController> weakPage = page;
    page->open(address, [this, weakPage](const std::string& link) { return answerLink(link, weakPage); });
    navigation->pushViewController(page, true);
}

bool SecondTradeKit::answerLink(const std::string& address, const std::weak_ptr<ui::ViewController>& page) {
    const auto link = shopLinkOf(address, kPageAnswerScheme);
    if (!link) return false;
    const auto close = [page] {
        const auto shown = page.lock();
        const auto navigation = shown ? shown->navigationController() : nullptr;
        // Pops only while the page is on top, so a payment answered after the user moved on does
        // not remove another screen.
        if (navigation && navigation->topViewController() == shown) navigation->popViewControllerAnimated(true);
    };
    if (link->action == "cancel") {
        close();
    } else if (link->action == "pay" && settings_) {
        const auto sku = link->fields.find("sku");
        // Built now and captured by value, so the payment callback needs neither the kit nor its
        // settings later.
        const std::string returnAddress = settings_->returnScheme + "://order?result=paid";
        requestShopPayment(settings_->shopAddress + "/api/pay?sku=" + shopQueryValue(sku == link->fields.end() ? "" : sku->second),
                           kTradeErrorDomain, kTradeErrorPaymentFailed, "付款失败",
                           [close, returnAddress](const std::optional<ShopPayment>& payment, const std::optional<fnd::Error>&) {
                               // An error or an answer with only failed orders leaves the page
                               // open.
                               if (!payment || payment->paid.empty()) return;
                               close();
                               returnToAppAfter(TradeKit::kReturnDelay, returnAddress);
                           });
    }
    // A link in the kit's scheme counts as answered even when its action is unknown.
    return true;
}

void SecondTradeKit::resetForTesting() { *this = SecondTradeKit(); }

}  // namespace kit
