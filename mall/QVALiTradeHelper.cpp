#include "mall/QVALiTradeHelper.h"

#include "mall/QVGoodesDetailWebViewController.h"
#include "platform/foundation/Log.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "web/QVWebViewController.h"

namespace {

// The kit's open type for pages shown inside the program's own web view.
constexpr int kOpenTypeInOwnWebView = 2;

// Lets the kit fill the hosting screen's web view with `page`, then pushes the screen on the
// origin screen's navigation stack. The hosting screen does not load an address itself.
void showInHost(const std::shared_ptr<QVWebViewController>& host, const kit::TradePage& page,
                const std::shared_ptr<ui::ViewController>& origin) {
    host->setIsOpenAli(true);
    host->setHidesBottomBarWhenPushed(true);
    host->view();  // makes the web view the kit drives
    kit::TradeShowParams params;
    params.openType = kOpenTypeInOwnWebView;
    kit::TradeKit::shared().show(host, host->webView(), page, params, nullptr, nullptr);
    if (const auto navigation = origin ? origin->navigationController() : nullptr) {
        navigation->pushViewController(host, true);
    }
}

}  // namespace

void QVALiTradeHelper::initializeALiTrade() { kit::TradeKit::shared().asyncInit(nullptr, nullptr); }

void QVALiTradeHelper::openPageWithItemID(const std::string& itemId,
                                          const std::shared_ptr<ui::ViewController>& viewController) {
    auto host = ui::ViewController::create<QVWebViewController>();
    host->setTitle("商品详情");
    showInHost(host, kit::TradePage::itemDetail(itemId), viewController);
}

void QVALiTradeHelper::openPageURLWithString(const std::string& urlString,
                                             const std::shared_ptr<ui::ViewController>& viewController,
                                             const std::string& title) {
    auto host = ui::ViewController::create<QVWebViewController>();
    host->setTitle(title);
    showInHost(host, kit::TradePage::url(urlString), viewController);
}

bool QVALiTradeHelper::handleOpenURL(const std::string& url) { return kit::TradeKit::shared().handleOpenURL(url); }

void QVALiTradeHelper::openSharePageURLWithString(const std::string& urlString, const std::string& shareTitle,
                                                  const std::string& shareImage,
                                                  const std::shared_ptr<ui::ViewController>& viewController) {
    auto host = ui::ViewController::create<QVGoodesDetailWebViewController>();
    host->shareTitle = shareTitle;
    host->thumbnail = shareImage;
    showInHost(host, kit::TradePage::url(urlString), viewController);
}

namespace {
std::vector<std::string>& recorded() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace

void QVALiTradeHelper::openMyOrdersWithMyWebViewController(const std::shared_ptr<ui::ViewController>&) {
    recorded().push_back("orders");
    fnd::log("shopping orders: not available in this build");
}

void QVALiTradeHelper::openShopCarWithViewController(const std::shared_ptr<ui::ViewController>&) {
    recorded().push_back("cart");
    fnd::log("shopping cart: not available in this build");
}

const std::vector<std::string>& QVALiTradeHelper::recordedCalls() { return recorded(); }

void QVALiTradeHelper::resetForTesting() { recorded().clear(); }
