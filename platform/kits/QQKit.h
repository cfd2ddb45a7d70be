#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace kit {

class QQOAuth;

// The answer to an open-API call such as the user info.
struct QQAPIResponse {
    int retCode = 0;
    fnd::Json jsonResponse;
    std::string message;
};

// The session callbacks of the QQ kit. The two questions answer YES by default (the kit then
// handles the re-authorisation itself).
class QQSessionDelegate {
public:
    virtual ~QQSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool /*cancelled*/) {}
    virtual void tencentDidNotNetWork() {}
    virtual bool tencentNeedPerformIncrAuth(QQOAuth&, const std::vector<std::string>& /*permissions*/) { return true; }
    virtual bool tencentNeedPerformReAuth(QQOAuth&) { return true; }
    virtual void tencentDidUpdate(QQOAuth&) {}
    virtual void tencentFailedUpdate(int /*reason*/) {}
    virtual void getUserInfoResponse(const QQAPIResponse&) {}
};

// One authorisation with QQ: made with the app id and a delegate (held weakly). After a
// successful login it holds the access token and the open id.
class QQOAuth : public std::enable_shared_from_this<QQOAuth> {
public:
    static std::shared_ptr<QQOAuth> create(const std::string& appId, std::weak_ptr<QQSessionDelegate> delegate);

    // Starts the authorisation in the QQ app (or, with `inSafari`, in the browser).
    bool authorize(const std::vector<std::string>& permissions, bool inSafari = false);
    bool incrAuthWithPermissions(const std::vector<std::string>& permissions);
    // Asks for the user info; false (nothing asked) without an access token.
    bool getUserInfo();

    const std::string& appId() const { return appId_; }
    const std::string& accessToken() const { return accessToken_; }
    const std::string& openId() const { return openId_; }
    const std::vector<std::string>& permissions() const { return permissions_; }
    const std::vector<std::string>& incrementalPermissions() const { return incrementalPermissions_; }
    bool authorizedInSafari() const { return inSafari_; }
    std::shared_ptr<QQSessionDelegate> delegate() const { return delegate_.lock(); }

private:
    friend class QQKit;
    QQOAuth(std::string appId, std::weak_ptr<QQSessionDelegate> delegate);

    std::string appId_;
    std::weak_ptr<QQSessionDelegate> delegate_;
    std::vector<std::string> permissions_;
    std::vector<std::string> incrementalPermissions_;
    bool inSafari_ = false;
    std::string accessToken_;
    std::string openId_;
};

// What a QQ return trip reports to the latest authorisation.
struct QQLoginResult {
    enum class Kind { LoggedIn, NotLoggedIn, NoNetwork };
    Kind kind = Kind::LoggedIn;
    std::string accessToken;
    std::string openId;
    bool cancelled = false;
};

// The QQ platform kit. No QQ app or server exists here: tests say whether the app is installed,
// queue what its return trips report and script the user info. Main thread only; delegate
// callbacks arrive on the main loop.
class QQKit {
public:
    static QQKit& shared();

    bool isQQInstalled() const { return installed_; }
    // True for a return trip of the latest authorisation ("tencent" + its app id); the next
    // queued login result then reaches it.
    bool handleOpenURL(const std::string& url);

    // The latest authorisation created (the one return trips report to).
    std::shared_ptr<QQOAuth> latestOAuth() const { return latest_.lock(); }
    int userInfoRequests() const { return userInfoRequests_; }

    void setQQInstalledForTesting(bool installed) { installed_ = installed; }
    void queueLoginResultForTesting(QQLoginResult result) { logins_.push_back(std::move(result)); }
    void setUserInfoResponseForTesting(QQAPIResponse response) { userInfo_ = std::move(response); }

    void resetForTesting();

private:
    friend class QQOAuth;
    QQKit() = default;
    void adopt(const std::shared_ptr<QQOAuth>& oauth) { latest_ = oauth; }
    void answerUserInfo(const std::shared_ptr<QQOAuth>& oauth);

    bool installed_ = false;
    std::weak_ptr<QQOAuth> latest_;
    std::deque<QQLoginResult> logins_;
    QQAPIResponse userInfo_{0, fnd::Json::object(), ""};
    int userInfoRequests_ = 0;
};

}  // namespace kit
