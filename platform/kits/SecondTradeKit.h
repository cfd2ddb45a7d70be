#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/kits/TradeKit.h"

namespace ui {
class ViewController;
}  // namespace ui

namespace kit {

// The second partner shopping platform's kit: initialised with its keys, opens its pages
// from a source screen, takes its return trips. Every open is recorded; keys are kept but never
// logged. Once configured with the shop's settings, an open pushes the kit's own page screen
// (KitPageScreen) on the source's navigation stack showing the shop's page (its home for the
// navigation page, "/item/SKU", or the URL as it is) and answers the page's links
// ("martkit://pay?sku=SKU": the shop pays it, the page closes and the partner hands the user
// back to the app through the return scheme; "martkit://cancel": the page closes). Main thread
// only.
class SecondTradeKit {
public:
    static constexpr const char* kPageAnswerScheme = "martkit";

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
    // The shop and the return scheme (which the kit then takes as its own).
    void configure(TradeKitSettings settings);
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
    void record(OpenCall call, const std::string& pagePath);
    // Pushes the kit's page at the shop's address (an absolute URL is taken as it is).
    void showPage(const std::shared_ptr<ui::ViewController>& source, const std::string& address);
    bool answerLink(const std::string& address, const std::weak_ptr<ui::ViewController>& page);

    std::optional<TradeKitSettings> settings_;

    int initCount_ = 0;
    std::string appKey_;
    std::string secretKey_;
    std::vector<OpenCall> opens_;
    std::vector<std::string> openedURLs_;
    std::set<std::string> schemes_;
};

}  // namespace kit
