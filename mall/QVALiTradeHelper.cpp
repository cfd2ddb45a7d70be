#include "mall/QVALiTradeHelper.h"

#include "account/AuthorizeManager.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "mall/QVMallOrderViewController.h"
#include "net/QVAnalyticsManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "web/QVWebViewController.h"

namespace {

// The kit's open type for pages shown inside the program's own web view.
constexpr int kOpenTypeInOwnWebView = 2;
// The kit's environment and the authorisation owner of its return trips.
constexpr int kTradeEnvironment = 2;
constexpr long long kTradeAuthType = 4;

// Lets the kit fill the hosting screen's web view with `page`, pushes the screen on the origin
// screen's navigation stack and routes the platform's return trips to the bridge. The hosting
// screen does not load an address itself.
void showInHost(const std::shared_ptr<QVWebViewController>& host, const kit::TradePage& page,
                const std::shared_ptr<ui::ViewController>& origin) {
    host->setIsOpenAli(true);
    host->setHidesBottomBarWhenPushed(true);
    kit::TradeShowParams params;
    params.openType = kOpenTypeInOwnWebView;
    const std::weak_ptr<QVWebViewController> weakHost = host;
    kit::TradeKit::shared().show(
        host, host->webView(), page, params,
        [weakHost](const kit::TradeResult& result) {
            QVALiTradeHelper::payResult(result);
            if (const auto shown = weakHost.lock()) shown->webView()->reload();
        },
        [](const fnd::Error& error) { QVALiTradeHelper::payResult(error); });
    if (const auto navigation = origin ? origin->navigationController() : nullptr) {
        navigation->pushViewController(host, true);
    }
    AuthorizeManager::sharedManager().setAuthType(kTradeAuthType);
}

// A web page of the kit at an address: the hosting screen keeps the address as its own.
void openAddress(const std::shared_ptr<QVWebViewController>& host, const std::string& urlString,
                 const std::shared_ptr<ui::ViewController>& origin) {
    host->setWebURL(fnd::Url::parse(urlString));
    showInHost(host, kit::TradePage::url(urlString), origin);
}

}  // namespace

void QVALiTradeHelper::initializeALiTrade() {
    auto& trade = kit::TradeKit::shared();
    trade.asyncInit(
        [] {
            auto& ready = kit::TradeKit::shared();
            ready.setEnvironment(kTradeEnvironment);
            // The kit's debug log may print session and order data: a setting, off unless asked.
            ready.setDebugLogEnabled(ServiceKeys::number("tradeKitDebugLog", 0) != 0);
            ready.setDefaultPartnerParams(kit::TradePartnerParams{});
            ready.setForceWebPages(false);
        },
        [](const fnd::Error& error) { fnd::log(fnd::stringWithFormat("Init failed: %@", error.localizedDescription)); });
    kit::TradeLoginKit::shared().initialize();
}

void QVALiTradeHelper::openPageURLWithString(const std::string& urlString,
                                             const std::shared_ptr<ui::ViewController>& viewController,
                                             const std::string& title) {
    auto host = ui::ViewController::create<QVWebViewController>();
    rememberOpen(viewController, host);
    host->setTitle(title);
    openAddress(host, urlString, viewController);
}

void QVALiTradeHelper::openSharePageURLWithString(const std::string& urlString, const std::string& shareTitle,
                                                  const std::string& shareImage,
                                                  const std::shared_ptr<ui::ViewController>& viewController) {
    auto host = ui::ViewController::create<QVGoodesDetailWebViewController>();
    rememberOpen(viewController, host);
    host->shareTitle = shareTitle;
    host->thumbnail = shareImage;
    openAddress(host, urlString, viewController);
}

void QVALiTradeHelper::openPageWithItemID(const std::string& itemId,
                                          const std::shared_ptr<ui::ViewController>& viewController) {
    auto host = ui::ViewController::create<QVWebViewController>();
    rememberOpen(viewController, host);
    host->setTitle("商品详情");
    showInHost(host, kit::TradePage::itemDetail(itemId), viewController);
}

void QVALiTradeHelper::openMyOrdersWithMyWebViewController(
    const std::shared_ptr<ui::ViewController>& myWebViewController) {
    auto host = ui::ViewController::create<QVMallOrderViewController>();
    rememberOpen(myWebViewController, host);
    host->setTitle("我的订单");
    showInHost(host, kit::TradePage::myOrders(0, true), myWebViewController);
}

void QVALiTradeHelper::openShopCarWithViewController(const std::shared_ptr<ui::ViewController>& viewController) {
    auto host = ui::ViewController::create<QVWebViewController>();
    rememberOpen(viewController, host);
    host->setTitle("我的购物车");
    QVAnalyticsManager::logWithName("商城-购物车");
    showInHost(host, kit::TradePage::myCart(), viewController);
}
