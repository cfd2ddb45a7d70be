/*
 * Keeps the signed-in user's state, drawn from the site's cookies and from replies to the service
 * hooks in SharedServices. Creating the shared account reads the cookies, and so does the end of a
 * sign-in call, whether it worked or not. Fetching the member record fills in the names and then
 * starts the coin balance fetch. Both fetches remember the sign-in generation, which logout
 * raises, so a late reply cannot bring back a user who has left. Changes are announced through
 * notifications.
 */
#include "net/QVAccount.h"

#include "core/HostTable.h"
#include "core/SharedServices.h"
#include "core/YHKeychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/services/AdvertisingIdentifier.h"

#include <any>

namespace {

constexpr const char* kUdidKeychainName = "com.quorvex.client.udid";

std::unique_ptr<QVAccount>& accountSlot() {
    static std::unique_ptr<QVAccount> account;
    return account;
}

// Undoes the percent escapes twice (values may be encoded twice); "" when they do not decode.
std::string decodedTwice(const std::string& value) {
    // For example, "a%2520b" becomes "a%20b" and then "a b".
    const auto once = fnd::percentDecode(value);
    if (!once) return "";
    return fnd::percentDecode(*once).value_or("");
}

// A user-centre call that nobody provides: refused at once.
fnd::Promise<fnd::Json> unavailableCall() {
    return fnd::Promise<fnd::Json>::rejected(fnd::Error{"QVAccount", -1, "the user centre is not available", {}});
}

// The object travels as std::any, so a receiver has to cast it to exactly the type that was
// posted, such as the shared pointer to a record.
void post(const char* name, std::any object = {}) {
    fnd::Notification notification;
    notification.name = name;
    notification.object = std::move(object);
    fnd::NotificationCenter::defaultCenter().post(std::move(notification));
}

// Names, domains and expiry only: cookie values are credentials and never reach the console.
bool isOnAccountDomain(const fnd::Cookie& cookie, const std::string& domain) {
    // The empty check matters when no site domain is configured: otherwise a cookie with an empty
    // domain would count as the account's own. The comparison is exact, so cookies of subdomains
    // do not match.
    return !domain.empty() && cookie.domain == domain;
}

void logCookie(const fnd::Cookie& cookie) {
    fnd::log(fnd::stringWithFormat("cookie name=%@ domain=%@ path=%@ version=%d expires=%@ session=%@ secure=%@",
                                   cookie.name, cookie.domain, cookie.path, cookie.version,
                                   cookie.expiresDate ? std::to_string(static_cast<long long>(*cookie.expiresDate))
                                                      : std::string("none"),
                                   cookie.isSessionOnly() ? "YES" : "NO", cookie.secure ? "YES" : "NO"));
}

}  // namespace

QVAccount& QVAccount::sharedInstance() {
    auto& slot = accountSlot();
    if (!slot) {
        slot.reset(new QVAccount());
        // Runs only once the slot is filled. The check can post the login notification, and an
        // observer that calls sharedInstance() must find this account instead of building a second
        // one.
        slot->checkHTTPCookieStorage();
    }
    return *slot;
}

void QVAccount::resetForTesting() { accountSlot().reset(); }

std::string QVAccount::cookieDomain() {
    // Like every host, the site's domain comes from the host table alone: none there, none here.
    const auto domains = HostTable::shared().siteDomains();
    // The leading dot is part of the compared text: a first domain "example.com" gives
    // ".example.com".
    return domains.empty() ? std::string() : "." + domains.front();
}

// The sign-in state is read from the cookie store each time, not from the account's fields, so it
// turns false as soon as the auth cookie is gone.
bool QVAccount::isLogined() {
    const auto domain = cookieDomain();
    return !domain.empty() && fnd::CookieStore::shared().cookieNamed(kAuthCookieName, domain).has_value();
}

// A non-empty keychain text wins. The advertising identifier is only the fallback and is not
// written back to the keychain here.
std::string QVAccount::udid() const {
    if (const auto stored = YHKeychain::keyChainLoad(kUdidKeychainName)) {
        if (const auto text = fnd::jsonAsText(*stored); text && !text->empty()) return *text;
    }
    return svc::AdvertisingIdentifier::shared().advertisingIdentifier();
}

void QVAccount::checkHTTPCookieStorage() {
    const auto domain = cookieDomain();
    for (const auto& cookie : fnd::CookieStore::shared().cookies()) {
        logCookie(cookie);
        if (!isOnAccountDomain(cookie, domain)) continue;
        if (cookie.name == "bbs_username") {
            userName_ = decodedTwice(cookie.value);
        } else if (cookie.name == "figureurl") {
            iconURL_ = decodedTwice(cookie.value);
        }
        if (cookie.name == "openid") openId_ = decodedTwice(cookie.value);
        // Posted on each check that finds the auth cookie, including the one at first creation, so
        // observers must cope with repeats for the same user.
        if (cookie.name == kAuthCookieName) post(kQVUserDidLoginNotification);
    }
}

// Both handlers reread the cookies before the caller's own continuation runs, then pass the reply
// or error on unchanged.
fnd::Promise<fnd::Json> QVAccount::settleSignIn(const fnd::Promise<fnd::Json>& call) {
    return call.then(
        [](const fnd::Json& reply) {
            sharedInstance().checkHTTPCookieStorage();
            return fnd::Outcome<fnd::Json>(reply);
        },
        [](const fnd::Error& error) {
            sharedInstance().checkHTTPCookieStorage();
            return fnd::Outcome<fnd::Json>(error);
        });
}

fnd::Promise<fnd::Json> QVAccount::loginWithUserName(const std::string& userName, const std::string& openType,
                                                     const std::string& openId, const std::string& pic,
                                                     const std::optional<std::string>& unionid) {
    const auto& bind = SharedServices::shared().bindOutsideLogin;
    // A hook that is not set gives a rejected promise, which still goes through settleSignIn, so
    // callers handle this like any other failed call.
    return settleSignIn(bind ? bind(userName, openType, openId, pic, unionid) : unavailableCall());
}

fnd::Promise<fnd::Json> QVAccount::createWithUserName(const std::string& userName) {
    const auto& create = SharedServices::shared().createSiteAccount;
    return settleSignIn(create ? create(userName) : unavailableCall());
}

fnd::Promise<std::monostate> QVAccount::fetchUserInfo() {
    const std::weak_ptr<QVAccount*> weakSelf = self_;
    const auto generation = signInGeneration_;
    const auto& services = SharedServices::shared();
    const auto call = services.fetchMemberRecord ? services.fetchMemberRecord() : unavailableCall();
    // The reader is copied into the handler, so a later change of the hook does not affect a
    // request under way. Errors end in the empty handler and leave the stored record as it was.
    return call.then(
            [weakSelf, generation, read = services.readMemberRecord](const fnd::Json& reply) {
                const auto self = weakSelf.lock();
                const auto record = read ? read(reply) : nullptr;
                // A request sent in generation 3 is dropped if logout has made it 4 by the time
                // the reply arrives. The same line ignores replies that outlive the account or
                // yield no record.
                if (!self || !record || (*self)->signInGeneration_ != generation) return;
                QVAccount& account = **self;
                account.setUserInfo(record);
                // The returned promise is not chained, so fetchUserInfo can settle, and its
                // notification go out, before the balance is known.
                account.fetchUserMoney();
                post(kQVUserDidFetchUserInfo, record);
            },
            [](const fnd::Error&) {});
}

fnd::Promise<std::monostate> QVAccount::fetchUserMoney() {
    const std::weak_ptr<QVAccount*> weakSelf = self_;
    const auto generation = signInGeneration_;
    const auto& services = SharedServices::shared();
    const auto call = services.fetchCoinBalance ? services.fetchCoinBalance() : unavailableCall();
    return call.then(
            [weakSelf, generation, read = services.readCoinBalance](const fnd::Json& reply) {
                const auto self = weakSelf.lock();
                const auto record = read ? read(reply) : nullptr;
                // The same guard as in fetchUserInfo, with a generation taken anew when this
                // request starts.
                if (!self || !record || (*self)->signInGeneration_ != generation) return;
                (*self)->setUserMoney(record);
                post(kQVUserDidFetchUserMoney, record);
            },
            [](const fnd::Error&) {});
}

void QVAccount::logout() {
    // Everything tied to the previous user goes, so the next user never sees it; replies still
    // on their way belong to the ended sign-in.
    ++signInGeneration_;
    userInfo_.reset();
    userMoney_.reset();
    iconURL_.clear();
    openId_.clear();
    userName_.reset();
    phone_.clear();
    title_.clear();
    const auto domain = cookieDomain();
    auto& store = fnd::CookieStore::shared();
    for (const auto& cookie : store.cookies())
        if (isOnAccountDomain(cookie, domain)) store.deleteCookie(cookie);
    // Comes last so that observers find the fields cleared and the account's cookies already
    // deleted.
    post(kQVUserDidLogoutNotification);
}

void QVAccount::setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo) {
    userInfo_ = userInfo;
    const auto& namesOf = SharedServices::shared().memberNames;
    // Without a record or a name reader, the previous name, phone and title stay; logout clears
    // them itself.
    if (!userInfo || !namesOf) return;
    auto names = namesOf(*userInfo);
    userName_ = std::move(names.username);
    phone_ = std::move(names.phone);
    title_ = std::move(names.title);
}

// Announces a bound phone on every call, even for the same number. setUserInfo writes phone_
// directly, so loading a record does not trigger this notification.
void QVAccount::setPhone(const std::string& phone) {
    phone_ = phone;
    post(kQVUserDidBindPhone);
}
