#include "mall/QVALiTradeHelper.h"

#include "account/AuthorizeManager.h"
#include "platform/foundation/Error.h"
#include "platform/kits/TradeKit.h"

namespace {
// The authorisation type that routes the partner platform's login return to its kit.
constexpr long long kTradeLoginAuthType = 4;
}  // namespace

bool QVALiTradeHelper::isLogin() { return kit::TradeLoginKit::shared().isLoggedIn(); }

std::string QVALiTradeHelper::userName() { return kit::TradeLoginKit::shared().userNick(); }

void QVALiTradeHelper::loginFromViewController(const std::shared_ptr<ui::ViewController>& viewController,
                                               std::function<void(bool)> completionHandler) {
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(completionHandler));
    kit::TradeLoginKit::shared().authorize(
        viewController, [shared] { if (*shared) (*shared)(true); },
        [shared](const fnd::Error&) { if (*shared) (*shared)(false); });
    // The platform's login return then reaches the bridge.
    AuthorizeManager::sharedManager().setAuthType(kTradeLoginAuthType);
}

void QVALiTradeHelper::logout() { kit::TradeLoginKit::shared().logout(); }
