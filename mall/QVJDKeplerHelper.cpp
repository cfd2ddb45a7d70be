/*
 * Forwards each call to the shared SecondTradeKit and sets the authorisation owner on the shared
 * AuthorizeManager where the call needs it. The three page openers go through opening(), which
 * writes 5 before the kit is asked for a page; handleOpenURL writes 0 before it passes the URL on.
 * The owner is shared state, so the last value written here stays until something sets it again.
 */
#include "mall/QVJDKeplerHelper.h"

#include "account/AuthorizeManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/kits/SecondTradeKit.h"

namespace {

// The kit's jump type for its pages, and the authorisation owners.
constexpr int kJumpType = 2;
constexpr long long kSecondKitAuthType = 5;
constexpr long long kShareServiceOwner = 0;

// Run afresh by each opener, not cached: handleOpenURL sets the owner back to 0, and the next page
// has to start from 5 again.
kit::SecondTradeKit& opening() {
    AuthorizeManager::sharedManager().setAuthType(kSecondKitAuthType);
    return kit::SecondTradeKit::shared();
}

}  // namespace

void QVJDKeplerHelper::registerJDKepler() {
    kit::SecondTradeKit::shared().asyncInit(ServiceKeys::value("secondTradeKitAppKey"),
                                            ServiceKeys::value("secondTradeKitSecret"), nullptr, nullptr);
}

bool QVJDKeplerHelper::handleOpenURL(const std::string& url) {
    AuthorizeManager::sharedManager().setAuthType(kShareServiceOwner);
    return kit::SecondTradeKit::shared().handleOpenURL(url);
}

void QVJDKeplerHelper::openJDKeplerWithViewController(const std::shared_ptr<ui::ViewController>& viewController) {
    opening().openNavigationPage(viewController, kJumpType, fnd::Json());
}

void QVJDKeplerHelper::openJDkeplerGoodsPageWithSku(const std::string& sku,
                                                    const std::shared_ptr<ui::ViewController>& viewController) {
    opening().openItemDetailPage(sku, viewController, kJumpType, fnd::Json());
}

void QVJDKeplerHelper::openJDkeplerPageWithURL(const std::string& url,
                                               const std::shared_ptr<ui::ViewController>& viewController) {
    opening().openURLPage(url, viewController, kJumpType, fnd::Json());
}
