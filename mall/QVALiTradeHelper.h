#pragma once

#include "platform/foundation/Error.h"
#include "platform/kits/TradeKit.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace ui {
class ViewController;
}  // namespace ui
class QVWebViewController;

// The bridge to the partner shopping platform's trade-page kit and its login kit: opens the
// kit's pages inside web screens of the program pushed on the origin screen's navigation stack,
// turns the kit's payment results into toasts and the "has bought" flag, takes the platform's
// return trips into the app with a short order-status watch, and offers the platform account's
// login. Class operations only; main thread only.
class QVALiTradeHelper {
public:
    // What a trade page ends with: the kit's result or an error.
    using PayOutcome = std::variant<kit::TradeResult, fnd::Error>;

    QVALiTradeHelper() = delete;
    // Starts the kit's asynchronous initialisation (its settings once it is ready) and the login
    // kit's.
    static void initializeALiTrade();

    // Pushes a web page titled `title` in which the kit shows `urlString`.
    static void openPageURLWithString(const std::string& urlString,
                                      const std::shared_ptr<ui::ViewController>& viewController,
                                      const std::string& title);
    // Pushes a product page in which the kit shows `urlString`, shareable with `shareTitle` and
    // the picture at `shareImage`.
    static void openSharePageURLWithString(const std::string& urlString, const std::string& shareTitle,
                                           const std::string& shareImage,
                                           const std::shared_ptr<ui::ViewController>& viewController);
    // Pushes a web page titled "商品详情" in which the kit shows the detail page of `itemId`.
    static void openPageWithItemID(const std::string& itemId, const std::shared_ptr<ui::ViewController>& viewController);
    // Pushes the orders page "我的订单" in which the kit shows all the user's orders.
    static void openMyOrdersWithMyWebViewController(const std::shared_ptr<ui::ViewController>& myWebViewController);
    // Pushes a web page "我的购物车" in which the kit shows the cart, and logs "商城-购物车".
    static void openShopCarWithViewController(const std::shared_ptr<ui::ViewController>& viewController);

    // A URL returning from the platform: what the kit's own URL handling answers. A URL the kit
    // took that is not the login's return starts the order-status watch.
    static bool handleOpenURL(const std::string& url);

    // Whether the user is logged in at the partner shopping platform, and the account's nick.
    static bool isLogin();
    static std::string userName();
    // Starts the platform's login from the screen; the handler (may be empty) later gets whether
    // it succeeded. The authorisation owner becomes 4.
    static void loginFromViewController(const std::shared_ptr<ui::ViewController>& viewController,
                                        std::function<void(bool)> completionHandler);
    static void logout();

    // An observer that gets every payment result first (replacing an earlier one).
    static void payResultCallBack(std::function<void(const PayOutcome&)> callBack);
    // A payment result: "购买成功" and the flag when some order was paid, or "购买失败" (a result
    // with failed orders only, or an error other than a time-out).
    static void payResult(const PayOutcome& result);
    // Writes YES to "com.quorvex.mall.isBuy".
    static void setUserIsBuy();

    // The order-status watch: a one-second repeating timer; at the fifth tick the trade page is
    // closed and the orders page opens in its place.
    static void startTimer();
    static void stopTimer();
    static void timerAction();

    // Readings for tests: the origin of the latest open, the watch's state.
    static std::shared_ptr<ui::ViewController> originScreen();
    static bool isWatching();
    static double tickCount();
    // Clears the process-wide values (origin, observer, watch, tick count).
    static void resetForTesting();

private:
    // Remembers the origin of an open and the hosting screen it pushes.
    static void rememberOpen(const std::shared_ptr<ui::ViewController>& origin,
                             const std::shared_ptr<QVWebViewController>& host);
};
