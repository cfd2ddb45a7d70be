#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace fnd {
class Url;
}  // namespace fnd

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

// The kit's errors: the user cancelled a payment, or the shop's answer was none the kit knows.
inline constexpr const char* kTradeErrorDomain = "TradeKitErrorDomain";
inline constexpr long kTradeErrorCancelled = 2;
inline constexpr long kTradeErrorPaymentFailed = 1;

// Where the kits find the partner's shop and how its return trips reach the app.
struct TradeKitSettings {
    std::string shopAddress;   // "http://shop.quorvex.test": its item, cart, orders and login pages
    std::string returnScheme;  // the app's scheme for the partner's return trips ("qvtrade")
};

// The first partner platform's trade-page kit. Every show call is recorded. Once configured
// with the shop's settings, the kit drives the web view it is given: it loads the page the
// page object names (a URL as it is; the item, cart and orders pages at the shop's addresses)
// and answers the shop page's own links ("tradekit://pay?item=ID", "tradekit://cancel"): a
// payment link pays only when the user tapped it on a page of the shop's own origin, one payment
// at a time per shown page and none after one has paid (a link the app loads, a page's script or
// frame, or a reload pays nothing); it asks the shop to pay the item and ends the page with the orders the shop names
// (then the partner hands the user back to the app through the return scheme), a cancel ends
// it with the error kTradeErrorCancelled. Unconfigured (tests of its callers), nothing is loaded
// and tests end a shown page with a result or an error. Main thread only; callbacks arrive on
// the main loop.
class TradeKit {
public:
    // The scheme of the shop pages' links that answer the kit.
    static constexpr const char* kPageAnswerScheme = "tradekit";
    // Seconds between a payment's result and the partner's hand-back to the app.
    static constexpr double kReturnDelay = 1.5;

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

    // The shop and the return scheme (which the kit then takes as its own).
    void configure(TradeKitSettings settings);
    const std::optional<TradeKitSettings>& settings() const { return settings_; }
    // The shop's address of a page object (none for a URL page without an address, or unconfigured).
    std::optional<std::string> pageAddress(const TradePage& page) const;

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
    // What one shown page has paid.
    struct PagePayments {
        bool paying = false;
        bool paid = false;
    };
    // Loads the page into the call's web view and answers its links.
    void drive(const ShowCall& call);
    // True when the page is of the shop's origin (scheme, host and port).
    bool isShopPage(const fnd::Url& page) const;
    void answerLink(const std::string& address, bool tappedOnShop, const std::shared_ptr<PagePayments>& payments,
                    const Success& success, const Failure& failure);
    void pay(const std::string& item, const std::shared_ptr<PagePayments>& payments, const Success& success,
             const Failure& failure);

    std::optional<TradeKitSettings> settings_;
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

// The same platform's account-login kit. Once configured with the shop's settings, an
// authorisation presents the shop's authorisation page over the presenting screen (its return
// address "SCHEME://login" is the login return); the page sends the user back with a code, which
// the kit exchanges for the account's nick, or with a refusal. Unconfigured, tests script the
// answer.
class TradeLoginKit {
public:
    static TradeLoginKit& shared();

    void configure(TradeKitSettings settings);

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
    using Finish = std::function<void(std::optional<std::string> nick)>;
    // Shows the authorisation page; `finish` gets the nick or none.
    void authorizeAtShop(const std::shared_ptr<ui::ViewController>& presenter, Finish finish);
    void exchangeCode(const std::string& code, Finish finish);

    std::optional<TradeKitSettings> settings_;
    int initCount_ = 0;
    int authorizeCount_ = 0;
    int logoutCount_ = 0;
    std::optional<std::string> nick_;
    std::optional<std::string> answerNick_;
    std::vector<std::string> returnPrefixes_;
};

}  // namespace kit
