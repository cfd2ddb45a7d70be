#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace ui {
class ViewController;
}  // namespace ui

namespace kit {

// The second partner shopping platform's kit: initialised with its keys, opens its pages
// from a source screen, takes its return trips. It reaches no platform: everything is
// recorded. Keys are kept but never logged. Main thread only.
class SecondTradeKit {
public:
    struct OpenCall {
        enum class Kind { Navigation, ItemBySku, Url };
        Kind kind = Kind::Navigation;
        std::string value;  // the SKU or the URL
        std::weak_ptr<ui::ViewController> source;
        int jumpType = 0;
        fnd::Json customParams;
    };

    static SecondTradeKit& shared();

    // Both callbacks are optional; the success one runs on the main loop.
    void asyncInit(const std::string& appKey, const std::string& secretKey, std::function<void()> success,
                   std::function<void()> failure);
    // True when the URL's scheme is one of the kit's return schemes.
    bool handleOpenURL(const std::string& url);
    void openNavigationPage(const std::shared_ptr<ui::ViewController>& source, int jumpType,
                            const fnd::Json& customParams);
    void openItemDetailPage(const std::string& sku, const std::shared_ptr<ui::ViewController>& source, int jumpType,
                            const fnd::Json& customParams);
    void openURLPage(const std::string& url, const std::shared_ptr<ui::ViewController>& source, int jumpType,
                     const fnd::Json& customParams);

    int initCount() const { return initCount_; }
    const std::string& appKey() const { return appKey_; }
    const std::string& secretKey() const { return secretKey_; }
    const std::vector<OpenCall>& openCalls() const { return opens_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    void addReturnSchemeForTesting(const std::string& scheme) { schemes_.insert(scheme); }

    void resetForTesting();

private:
    SecondTradeKit() = default;

    int initCount_ = 0;
    std::string appKey_;
    std::string secretKey_;
    std::vector<OpenCall> opens_;
    std::vector<std::string> openedURLs_;
    std::set<std::string> schemes_;
};

}  // namespace kit
