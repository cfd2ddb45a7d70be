#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace kit {

// A page of the partner shopping platform: any URL, an item's detail page, the orders page or
// the cart.
struct TradePage {
    enum class Kind { Url, ItemDetail, MyOrders, MyCart };
    Kind kind = Kind::Url;
    std::string value;  // the URL or the item id
    int orderState = 0;
    bool allOrders = false;

    static TradePage url(std::string address) { return {Kind::Url, std::move(address)}; }
    static TradePage itemDetail(std::string itemId) { return {Kind::ItemDetail, std::move(itemId)}; }
    static TradePage myOrders(int orderState, bool allOrders) { return {Kind::MyOrders, {}, orderState, allOrders}; }
    static TradePage myCart() { return {Kind::MyCart}; }
};

struct TradeShowParams {
    int openType = 0;
};

// Partner-commission parameters made the kit's default.
struct TradePartnerParams {
    std::string partnerId;
    std::string unionId;
    std::string subPartnerId;
};

// The result of a trade page: the orders paid and not paid.
struct TradeResult {
    std::vector<std::string> paySucceededOrders;
    std::vector<std::string> payFailedOrders;
};

// The first partner platform's trade-page kit. It reaches no platform: the show call is
// recorded (the given web view is left alone: nothing is loaded from outside), and tests end
// a shown page with a result or an error. Main thread only; callbacks arrive on the main loop.
class TradeKit {
public:
    using Success = std::function<void(const TradeResult&)>;
    using Failure = std::function<void(const fnd::Error&)>;

    struct ShowCall {
        std::weak_ptr<ui::ViewController> parent;
        std::weak_ptr<ui::View> webView;
        TradePage page;
        TradeShowParams params;
        Success success;
        Failure failure;
    };

    static TradeKit& shared();

    void asyncInit(std::function<void()> success, Failure failure);
    void setEnvironment(int environment) { environment_ = environment; }
    void setDebugLogEnabled(bool on) { debugLog_ = on; }
    void setDefaultPartnerParams(TradePartnerParams params) { partnerParams_ = std::move(params); }
    void setForceWebPages(bool on) { forceWebPages_ = on; }

    // Shows a page inside the parent's web view; returns 0 (the kit's "done" code).
    int show(const std::shared_ptr<ui::ViewController>& parent, const std::shared_ptr<ui::View>& webView,
             const TradePage& page, const TradeShowParams& params, Success success, Failure failure);
    // True when the URL's scheme is one of the kit's return schemes.
    bool handleOpenURL(const std::string& url);

    int initCount() const { return initCount_; }
    std::optional<int> environment() const { return environment_; }
    std::optional<bool> isDebugLogEnabled() const { return debugLog_; }
    std::optional<TradePartnerParams> defaultPartnerParams() const { return partnerParams_; }
    std::optional<bool> forceWebPages() const { return forceWebPages_; }
    const std::vector<ShowCall>& showCalls() const { return shows_; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // The initialisation fails with this error (none: it succeeds).
    void setInitErrorForTesting(std::optional<fnd::Error> error) { initError_ = std::move(error); }
    void addReturnSchemeForTesting(const std::string& scheme) { schemes_.insert(scheme); }
    // Ends the latest shown page with a result or an error (false when none was shown).
    bool finishShowForTesting(const TradeResult& result);
    bool failShowForTesting(const fnd::Error& error);

    void resetForTesting();

private:
    TradeKit() = default;

    int initCount_ = 0;
    std::optional<fnd::Error> initError_;
    std::optional<int> environment_;
    std::optional<bool> debugLog_;
    std::optional<TradePartnerParams> partnerParams_;
    std::optional<bool> forceWebPages_;
    std::vector<ShowCall> shows_;
    std::vector<std::string> openedURLs_;
    std::set<std::string> schemes_;
};

// The same platform's account-login kit.
class TradeLoginKit {
public:
    static TradeLoginKit& shared();

    void initialize() { ++initCount_; }
    // True when the URL text starts with one of the platform's login return prefixes.
    bool isLoginReturnURL(const std::string& absoluteString) const;
    // Exactly one callback runs, on the main loop, as tests scripted it.
    void authorize(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> success,
                   std::function<void(const fnd::Error&)> failure);
    bool isLoggedIn() const { return nick_.has_value(); }
    std::string userNick() const { return nick_.value_or(""); }
    void logout();

    int initCount() const { return initCount_; }
    int authorizeCount() const { return authorizeCount_; }
    int logoutCount() const { return logoutCount_; }

    // The next authorisations succeed with this nick (none: they fail).
    void setAuthorizationAnswerForTesting(std::optional<std::string> nick) { answerNick_ = std::move(nick); }
    void setLoggedInForTesting(std::optional<std::string> nick) { nick_ = std::move(nick); }
    void addLoginReturnPrefixForTesting(const std::string& prefix) { returnPrefixes_.push_back(prefix); }

    void resetForTesting();

private:
    TradeLoginKit() = default;

    int initCount_ = 0;
    int authorizeCount_ = 0;
    int logoutCount_ = 0;
    std::optional<std::string> nick_;
    std::optional<std::string> answerNick_;
    std::vector<std::string> returnPrefixes_;
};

}  // namespace kit
