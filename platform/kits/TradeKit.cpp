/*
 * Connects the app to a partner's shop through two singletons. One loads a trade page into a web
 * view it is handed and turns that page's links into a payment or a cancel, by way of show, drive,
 * answerLink and pay. The other presents the shop's login page and trades the code it brings back
 * for a nick, by way of authorize, authorizeAtShop and exchangeCode. Call configure first for
 * either to contact a shop: until then show just records its call and authorize answers with the
 * nick set beforehand.
 */
#include "platform/kits/TradeKit.h"

#include <algorithm>

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/crypto/SecureRandom.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/KitPageScreen.h"
#include "platform/kits/ShopAnswers.h"
#include "platform/kits/UrlScheme.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/web/WebView.h"

namespace kit {

namespace {

constexpr const char* kLoginErrorDomain = "TradeLoginErrorDomain";
// Counted in bytes, not characters: at three UTF-8 bytes per Chinese character, 21 of them fit.
constexpr std::size_t kMaxNickLength = 64;
constexpr std::size_t kMaxTokenAnswerBytes = 4096;
constexpr double kLoginTimeout = 15;

}  // namespace

TradeKit& TradeKit::shared() {
    static TradeKit instance;
    return instance;
}

void TradeKit::asyncInit(std::function<void()> success, Failure failure) {
    ++initCount_;
    // The error is copied at the call, so changing the scripted one before the main loop gets here
    // does not alter this answer.
    fnd::RunLoop::main().post([success = std::move(success), failure = std::move(failure), error = initError_] {
        if (error) {
            if (failure) failure(*error);
        } else if (success) {
            success();
        }
    });
}

int TradeKit::show(const std::shared_ptr<ui::ViewController>& parent, const std::shared_ptr<ui::View>& webView,
                   const TradePage& page, const TradeShowParams& params, Success success, Failure failure) {
    shows_.push_back({parent, webView, page, params, std::move(success), std::move(failure)});
    if (settings_) drive(shows_.back());
    return 0;
}

void TradeKit::configure(TradeKitSettings settings) {
    // Read before the settings are moved from. Schemes add up: after a second configure with
    // another scheme, handleOpenURL still accepts the first.
    schemes_.insert(settings.returnScheme);
    settings_ = std::move(settings);
}

std::optional<std::string> TradeKit::pageAddress(const TradePage& page) const {
    if (!settings_) return std::nullopt;
    const std::string& shop = settings_->shopAddress;
    switch (page.kind) {
    case TradePage::Kind::Url:
        return page.value.empty() ? std::nullopt : std::optional(page.value);
    case TradePage::Kind::ItemDetail:
        return shop + "/item/" + shopPathSegment(page.value);
    case TradePage::Kind::MyOrders:
        // State 0 with allOrders set gives "/orders?state=0&all=1" after the shop's address.
        return shop + "/orders?state=" + std::to_string(page.orderState) + "&all=" + (page.allOrders ? "1" : "0");
    case TradePage::Kind::MyCart:
        return shop + "/cart";
    }
    return std::nullopt;
}

void TradeKit::drive(const ShowCall& call) {
    const auto web = std::dynamic_pointer_cast<ui::WebView>(call.webView.lock());
    const auto address = pageAddress(call.page);
    const auto url = address ? fnd::Url::parse(*address) : std::nullopt;
    if (!web || !url) return;
    // One record per show call, shared by the link handler and the payment's answer, so it lasts
    // as long as either needs it.
    auto payments = std::make_shared<PagePayments>();
    // The callbacks are copied into the handler because `call` refers to an element of shows_,
    // which a later show may move when the vector grows.
    web->addBridgeScheme(kPageAnswerScheme, [success = call.success, failure = call.failure, payments](
                                                ui::WebView& shown, const fnd::UrlRequest& request) {
        auto& kit = TradeKit::shared();
        const bool tappedOnShop = shown.isFollowingUserTap() && shown.page() && kit.isShopPage(shown.page()->documentURL());
        kit.answerLink(request.url.absoluteString(), tappedOnShop, payments, success, failure);
    });
    web->loadRequest(fnd::UrlRequest(*url));
}

bool TradeKit::isShopPage(const fnd::Url& page) const {
    const auto shop = settings_ ? fnd::Url::parse(settings_->shopAddress) : std::nullopt;
    return shop && page.scheme() == shop->scheme() &&
           fnd::asciiLowercased(page.host()) == fnd::asciiLowercased(shop->host()) &&
           page.effectivePort() == shop->effectivePort();
}

void TradeKit::answerLink(const std::string& address, bool tappedOnShop, const std::shared_ptr<PagePayments>& payments,
                          const Success& success, const Failure& failure) {
    const auto link = shopLinkOf(address, kPageAnswerScheme);
    if (!link) return;
    // A cancel starts no payment, so neither the tap nor the payment flags are looked at.
    if (link->action == "cancel") {
        if (failure) failure(fnd::Error{kTradeErrorDomain, kTradeErrorCancelled, "用户取消了付款", nullptr});
    } else if (link->action == "pay") {
        // Only the user's own tap on the shop's page pays, once per shown page.
        if (!tappedOnShop || payments->paying || payments->paid) {
            fnd::log("trade kit: a payment link that is not the user's tap on the shop's page, or a repeated one, is ignored");
            return;
        }
        const auto item = link->fields.find("item");
        pay(item == link->fields.end() ? std::string() : item->second, payments, success, failure);
    }
}

void TradeKit::pay(const std::string& item, const std::shared_ptr<PagePayments>& payments, const Success& success,
                   const Failure& failure) {
    if (!settings_) return;
    // Set before the request goes out, so that a second tap during the wait is refused in
    // answerLink.
    payments->paying = true;
    // Built now and captured, so the hand-back uses the scheme in force when the payment began,
    // even if the kit is reconfigured or reset meanwhile.
    const std::string returnAddress = settings_->returnScheme + "://trade?result=paid";
    requestShopPayment(settings_->shopAddress + "/api/pay?item=" + shopQueryValue(item), kTradeErrorDomain,
                       kTradeErrorPaymentFailed, "付款失败",
                       [success, failure, returnAddress, payments](const std::optional<ShopPayment>& payment,
                                                                   const std::optional<fnd::Error>& error) {
                           // Cleared on failure as well, which lets the user tap again after a
                           // payment that did not go through.
                           payments->paying = false;
                           if (!payment) {
                               if (failure && error) failure(*error);
                               return;
                           }
                           // One paid order is enough to close the page to further payments. An
                           // answer that names failed orders alone still reaches `success`, but
                           // leaves `paid` false: another tap may pay, and no hand-back is
                           // scheduled. The flag is set before the callback runs, so code called
                           // from there meets the new state.
                           payments->paid = !payment->paid.empty();
                           if (success) success(TradeResult{payment->paid, payment->failed});
                           // The partner's payment hands the user back to the app once it has paid.
                           if (payments->paid) returnToAppAfter(kReturnDelay, returnAddress);
                       });
}

bool TradeKit::handleOpenURL(const std::string& url) {
    openedURLs_.push_back(url);
    return std::any_of(schemes_.begin(), schemes_.end(),
                       [&](const std::string& scheme) { return hasUrlScheme(url, scheme); });
}

bool TradeKit::finishShowForTesting(const TradeResult& result) {
    if (shows_.empty()) return false;
    // The callback is copied, not taken, so the record stays and the same show can be ended again.
    fnd::RunLoop::main().post([success = shows_.back().success, result] {
        if (success) success(result);
    });
    return true;
}

bool TradeKit::failShowForTesting(const fnd::Error& error) {
    if (shows_.empty()) return false;
    fnd::RunLoop::main().post([failure = shows_.back().failure, error] {
        if (failure) failure(error);
    });
    return true;
}

// Assigns over the one instance, so references from shared() stay valid. Settings, schemes and
// records go, while callbacks already posted own their copies and still run.
void TradeKit::resetForTesting() { *this = TradeKit(); }

TradeLoginKit& TradeLoginKit::shared() {
    static TradeLoginKit instance;
    return instance;
}

bool TradeLoginKit::isLoginReturnURL(const std::string& absoluteString) const {
    return std::any_of(returnPrefixes_.begin(), returnPrefixes_.end(), [&](const std::string& prefix) {
        // An empty prefix would match any address, hence the first test. Unlike the scheme test in
        // handleOpenURL, this one heeds case.
        return !prefix.empty() && absoluteString.rfind(prefix, 0) == 0;
    });
}

void TradeLoginKit::configure(TradeKitSettings settings) {
    returnPrefixes_.push_back(settings.returnScheme + "://login");
    settings_ = std::move(settings);
}

void TradeLoginKit::authorize(const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> success,
                              std::function<void(const fnd::Error&)> failure) {
    ++authorizeCount_;
    Finish answer = [this, success = std::move(success), failure = std::move(failure)](std::optional<std::string> nick) {
        if (nick) {
            // Stored before `success` runs, so the callback already sees isLoggedIn() true. A
            // failed authorisation leaves an earlier nick in place.
            nick_ = nick;
            if (success) success();
        } else if (failure) {
            failure(fnd::Error{kLoginErrorDomain, -1, "登录失败", nullptr});
        }
    };
    if (settings_) {
        authorizeAtShop(presenter, std::move(answer));
        return;
    }
    fnd::RunLoop::main().post([nick = answerNick_, answer = std::move(answer)] { answer(nick); });
}

void TradeLoginKit::authorizeAtShop(const std::shared_ptr<ui::ViewController>& presenter, Finish finish) {
    auto screen = ui::ViewController::create<KitPageScreen>();
    screen->setTitle("授权登录");
    auto navigation = ui::NavigationController::create(screen);
    if (presenter) presenter->presentViewController(navigation, true);
    // Catches both a null presenter and one that did not take the page.
    if (!navigation->presentingViewController()) {
        // Nowhere to show the page: the authorisation fails at once.
        fnd::RunLoop::main().post([finish = std::move(finish)] { finish(std::nullopt); });
        return;
    }
    // Exactly one answer, after the page has gone.
    auto pending = std::make_shared<Finish>(std::move(finish));
    // Held weakly because the screen inside this navigation keeps closures that hold `shown`; a
    // strong pointer would form a cycle.
    const std::weak_ptr<ui::NavigationController> shown = navigation;
    const Finish end = [pending, shown](std::optional<std::string> nick) {
        if (!*pending) return;
        // Taken out and cleared before the dismissal and the call, so a nested or later `end`
        // finds nothing to run. All copies of `end` share `pending`. The explicit null is needed
        // since a moved-from std::function need not be empty.
        const Finish answer = std::move(*pending);
        *pending = nullptr;
        if (const auto page = shown.lock()) page->dismissViewControllerAnimated(true);
        answer(std::move(nick));
    };
    // The user's "取消", or a shop that does not answer, ends it with a failure.
    screen->setGiveUpHandler([end] { end(std::nullopt); });
    // Eight random bytes become 16 hex digits, new for each authorisation.
    const std::string state = fnd::hexString(fnd::secureRandomBytes(8));
    const std::string back = settings_->returnScheme + "://login";
    screen->open(settings_->shopAddress + "/oauth/authorize?redirect_uri=" + shopQueryValue(back) + "&state=" + state,
                 [this, state, end](const std::string& address) {
                     if (!isLoginReturnURL(address)) return false;
                     const auto link = shopLinkOf(address, settings_->returnScheme);
                     const auto field = [&link](const char* name) -> std::string {
                         if (!link) return {};
                         const auto found = link->fields.find(name);
                         return found == link->fields.end() ? std::string() : found->second;
                     };
                     // The state ties the answer to this authorisation; a refusal carries no code.
                     if (field("state") == state && !field("code").empty()) {
                         // The page stays up during the exchange, as `end` is what dismisses it.
                         // If the user gives up meanwhile, that failure is the answer and a nick
                         // arriving later is dropped.
                         exchangeCode(field("code"), end);
                     } else {
                         end(std::nullopt);
                     }
                     return true;
                 });
}

void TradeLoginKit::exchangeCode(const std::string& code, Finish finish) {
    const auto url = fnd::Url::parse(settings_->shopAddress + "/oauth/token?code=" + shopQueryValue(code));
    if (!url) return finish(std::nullopt);
    const auto task = fnd::UrlSession::dataTask(
        fnd::UrlRequest(*url, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kLoginTimeout),
        [finish](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            const bool readable = !error && response.statusCode == 200 && data.size() <= kMaxTokenAnswerBytes;
            const fnd::Json answer = readable ? fnd::parseJson(data).value_or(fnd::Json()) : fnd::Json();
            const auto nick = answer.is_object() ? answer.find("nick") : answer.end();
            // The order matters: the type is checked before the value is read as a string.
            // {"nick":"ann"} passes, while {"nick":""}, {"nick":5} and an unreadable body, which
            // became a null Json, end in failure.
            if (!answer.is_object() || nick == answer.end() || !nick->is_string() || nick->get<std::string>().empty() ||
                nick->get<std::string>().size() > kMaxNickLength)
                return finish(std::nullopt);
            finish(nick->get<std::string>());
        });
    // A longer answer ends as it passes the bound, before it is all in memory.
    task->setMaximumBodyBytes(kMaxTokenAnswerBytes);
    task->resume();
}

// Forgets the nick locally and sends the shop nothing; settings and return prefixes stay, so
// authorize works again straight away.
void TradeLoginKit::logout() {
    ++logoutCount_;
    nick_.reset();
}

void TradeLoginKit::resetForTesting() { *this = TradeLoginKit(); }

}  // namespace kit
