// The bridge's process-wide values, the payment results and the order-status watch that follows
// a return trip from the platform.

#include "mall/QVALiTradeHelper.h"

#include "account/AuthorizeManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/ToastExtensions.h"
#include "web/QVWebViewController.h"

namespace {

constexpr double kWatchInterval = 1.0;
constexpr double kWatchTicks = 5;
// The orders page opens this long after the trade page was closed.
constexpr double kReopenDelay = 0.3;
constexpr long long kShareServiceAuthType = 0;

// The origin and the hosting screen are held weakly: a screen the user has left is neither kept
// alive nor popped.
struct BridgeState {
    std::weak_ptr<ui::ViewController> origin;
    std::weak_ptr<QVWebViewController> host;
    std::function<void(const QVALiTradeHelper::PayOutcome&)> observer;
    std::shared_ptr<fnd::Timer> timer;
    double ticks = 0;
};

BridgeState& bridge() {
    static BridgeState state;
    return state;
}

// At the end of the watch: closes the trade page the bridge pushed last when it is still on top.
void closeTradePage() {
    const auto origin = bridge().origin.lock();
    const auto host = bridge().host.lock();
    const auto navigation = origin ? origin->navigationController() : nullptr;
    if (navigation && host && navigation->topViewController() == host) navigation->popViewControllerAnimated(true);
}

}  // namespace

void QVALiTradeHelper::rememberOpen(const std::shared_ptr<ui::ViewController>& origin,
                                    const std::shared_ptr<QVWebViewController>& host) {
    bridge().origin = origin;
    bridge().host = host;
}

bool QVALiTradeHelper::handleOpenURL(const std::string& url) {
    const bool loginReturn = kit::TradeLoginKit::shared().isLoginReturnURL(url);
    const bool taken = kit::TradeKit::shared().handleOpenURL(url);
    // Only a return trip the kit recognises may close a screen five seconds later: any app can
    // open the program's scheme.
    if (!loginReturn && taken) {
        AuthorizeManager::sharedManager().setAuthType(kShareServiceAuthType);
        showToast("正在更新订单状态");
        startTimer();
    }
    return taken;
}

void QVALiTradeHelper::payResultCallBack(std::function<void(const PayOutcome&)> callBack) {
    bridge().observer = std::move(callBack);
}

void QVALiTradeHelper::payResult(const PayOutcome& result) {
    if (bridge().observer) {
        const auto observer = bridge().observer;
        observer(result);
    }
    if (const auto* trade = std::get_if<kit::TradeResult>(&result)) {
        stopTimer();
        // A result whose orders all failed is no purchase.
        if (trade->paySucceededOrders.empty()) {
            showToast("购买失败");
            return;
        }
        showToast("购买成功");
        setUserIsBuy();
        return;
    }
    if (fnd::isTimeOut(std::get<fnd::Error>(result))) return;
    stopTimer();
    showToast("购买失败");
}

void QVALiTradeHelper::setUserIsBuy() { fnd::UserDefaults::standard().setBool(true, "com.quorvex.mall.isBuy"); }

void QVALiTradeHelper::startTimer() {
    stopTimer();
    bridge().ticks = 0;
    bridge().timer = fnd::Timer::scheduled(kWatchInterval, true, [](fnd::Timer&) { QVALiTradeHelper::timerAction(); });
}

void QVALiTradeHelper::stopTimer() {
    auto& state = bridge();
    if (!state.timer) return;
    state.ticks = 0;
    state.timer->invalidate();
    state.timer.reset();
}

void QVALiTradeHelper::timerAction() {
    bridge().ticks += 1;
    if (bridge().ticks < kWatchTicks) return;
    stopTimer();
    closeTradePage();
    fnd::RunLoop::main().postAfter(kReopenDelay, [origin = bridge().origin] {
        if (const auto screen = origin.lock()) QVALiTradeHelper::openMyOrdersWithMyWebViewController(screen);
    });
}

std::shared_ptr<ui::ViewController> QVALiTradeHelper::originScreen() { return bridge().origin.lock(); }

bool QVALiTradeHelper::isWatching() { return bridge().timer != nullptr; }

double QVALiTradeHelper::tickCount() { return bridge().ticks; }

void QVALiTradeHelper::resetForTesting() {
    if (bridge().timer) bridge().timer->invalidate();
    bridge() = BridgeState{};
}
