#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/net/Promise.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class QVUserInfo;
struct QVUserMoney;

// The signed-in account and the device identifier. Signed in means the site's authentication
// cookie is in the shared cookie store; the cached name, avatar and open id are read back
// from the site's cookies.
class QVAccount {
public:
    static constexpr const char* kQVUserDidLoginNotification = "kQVUserDidLoginNotification";
    static constexpr const char* kQVUserDidLogoutNotification = "kQVUserDidLogoutNotification";
    static constexpr const char* kQVUserDidBindPhone = "kQVUserDidBindPhone";
    static constexpr const char* kQVUserDidFetchUserInfo = "kQVUserDidFetchUserInfo";
    static constexpr const char* kQVUserDidFetchUserMoney = "kQVUserDidFetchUserMoney";
    static constexpr const char* kQVUserDidChangeUserInfo = "kQVUserDidChangeUserInfo";
    static constexpr const char* kAuthCookieName = "Example_auth";

    // Created once; creation reads the cookies (and may post the login notification).
    static QVAccount& sharedInstance();
    static bool isLogined();
    // The site's cookie domain (a leading dot, compared exactly); empty, matching no cookie,
    // when the host table names no site domain.
    static std::string cookieDomain();
    // The keychain item when one is stored, else the persistent device identifier.
    std::string udid() const;
    void checkHTTPCookieStorage();
    // Chains onto a user-centre sign-in call (binding an outside login, creating the site
    // account): whatever its outcome, the cookies its reply set are read again; the returned
    // promise settles with the call's own value or error.
    fnd::Promise<fnd::Json> settleSignIn(const fnd::Promise<fnd::Json>& call);
    // Binds an outside login (user name, platform type, open id, avatar address, union id) on
    // the user centre; settles as the call does, after the cookies were read again.
    fnd::Promise<fnd::Json> loginWithUserName(const std::string& userName, const std::string& openType,
                                              const std::string& openId, const std::string& pic,
                                              const std::optional<std::string>& unionid);
    // Creates the site account with the chosen name; settles as the call does, after the
    // cookies were read again.
    fnd::Promise<fnd::Json> createWithUserName(const std::string& userName);
    // Fetches the signed-in user's member record, stores it, starts fetchUserMoney and posts
    // kQVUserDidFetchUserInfo. Fulfilled with no value whether or not the fetch succeeded.
    fnd::Promise<std::monostate> fetchUserInfo();
    // Fetches the coin balance, stores it and posts kQVUserDidFetchUserMoney. Fulfilled with no
    // value whether or not the fetch succeeded.
    fnd::Promise<std::monostate> fetchUserMoney();
    // Signs out locally: clears the user's cached fields (name, avatar, open id, profile) and
    // the site's cookies, ends the current sign-in (see signInGeneration) and posts
    // kQVUserDidLogoutNotification.
    void logout();
    // Counts the sign-outs: a reply asked for under an earlier value belongs to a sign-in that
    // has ended and must store nothing.
    std::uint64_t signInGeneration() const { return signInGeneration_; }

    // The member record; name, phone and title are copied from it.
    const std::shared_ptr<QVUserInfo>& userInfo() const { return userInfo_; }
    void setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo);
    const std::shared_ptr<QVUserMoney>& userMoney() const { return userMoney_; }
    void setUserMoney(const std::shared_ptr<QVUserMoney>& userMoney) { userMoney_ = userMoney; }
    // The signed-in user's site name; none until a cookie or the profile gives one, and after
    // a logout.
    const std::optional<std::string>& userName() const { return userName_; }
    void setUserName(std::optional<std::string> userName) { userName_ = std::move(userName); }
    const std::string& iconURL() const { return iconURL_; }
    void setIconURL(const std::string& iconURL) { iconURL_ = iconURL; }
    const std::string& openId() const { return openId_; }
    void setOpenId(const std::string& openId) { openId_ = openId; }
    const std::string& phone() const { return phone_; }
    // Stores the phone and announces the binding.
    void setPhone(const std::string& phone);
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }

    static void resetForTesting();

private:
    QVAccount() = default;

    // Held weakly by pending fetch steps, so a step never reaches an account already gone.
    std::shared_ptr<QVAccount*> self_ = std::make_shared<QVAccount*>(this);
    std::shared_ptr<QVUserInfo> userInfo_;
    std::shared_ptr<QVUserMoney> userMoney_;
    std::optional<std::string> userName_;
    std::string iconURL_;
    std::string openId_;
    std::string phone_;
    std::string title_;
    std::uint64_t signInGeneration_ = 0;
};
