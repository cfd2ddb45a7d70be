#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}  // namespace ui

// The bridge to the partner shopping platform's trade-page kit: opens the kit's pages inside
// web screens of the program pushed on the origin screen's navigation stack. Class operations
// only; main thread only.
class QVALiTradeHelper {
public:
    QVALiTradeHelper() = delete;
    // Starts the first shopping kit's asynchronous initialisation; the result is not awaited.
    static void initializeALiTrade();

    // Pushes a web page titled "商品详情" in which the kit shows the detail page of `itemId`.
    static void openPageWithItemID(const std::string& itemId, const std::shared_ptr<ui::ViewController>& viewController);
    // Pushes a product page in which the kit shows `urlString`, shareable with `shareTitle` and
    // the picture at `shareImage`.
    static void openSharePageURLWithString(const std::string& urlString, const std::string& shareTitle,
                                           const std::string& shareImage,
                                           const std::shared_ptr<ui::ViewController>& viewController);
    // Pushes a web page titled `title` in which the kit shows `urlString`.
    static void openPageURLWithString(const std::string& urlString,
                                      const std::shared_ptr<ui::ViewController>& viewController,
                                      const std::string& title);
    // A URL returning from the partner platform's app; true when the kit took it.
    static bool handleOpenURL(const std::string& url);
    // Shows the user's orders of the partner shopping platform from the screen (not built yet:
    // logged and recorded).
    static void openMyOrdersWithMyWebViewController(const std::shared_ptr<ui::ViewController>& viewController);
    // Shows the user's shopping cart of the partner shopping platform from the screen (not built
    // yet: logged and recorded).
    static void openShopCarWithViewController(const std::shared_ptr<ui::ViewController>& viewController);
    // The orders and cart calls so far ("orders", "cart"), for the callers' tests.
    static const std::vector<std::string>& recordedCalls();
    static void resetForTesting();
    // Whether the user is logged in at the partner shopping platform, and the account's nick.
    static bool isLogin();
    static std::string userName();
    // Starts the partner platform's login from the screen; the authorisation type becomes 4 at
    // once; the handler later gets whether the login succeeded.
    static void loginFromViewController(const std::shared_ptr<ui::ViewController>& viewController,
                                        std::function<void(bool)> completionHandler);
    static void logout();
};
