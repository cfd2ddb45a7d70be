#pragma once

#include "account/authUserInfo.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class QQOAuth;
struct QQAPIResponse;
struct WeiboResponse;
struct WeChatResponse;
}  // namespace kit

class AuthorizeKitReceiver;

// The owner of sign-ins through the Weibo, QQ and WeChat platforms, and of the app-wide
// authorisation type: which outside kit a URL returning to the program belongs to (1 Weibo,
// 2 QQ, 3 WeChat, 4 and 5 the two shopping kits, 0 or anything else the share service).
// A started authorisation hands the platform identity to its finish block, only on success.
// The platforms' tokens are kept in the keychain under the platform's name ("sina", "qq").
// One process-wide instance; the type is thread-safe, everything else runs on the main loop.
class AuthorizeManager {
public:
    using FinishBlock = std::function<void(const authUserInfo&)>;
    using LogoutBlock = std::function<void(const std::string&)>;

    static AuthorizeManager& sharedManager();

    long long currentAuthType() const { return authType_.load(); }
    void setAuthType(long long type) { authType_.store(type); }

    void authWeiboRequestWithBlock(FinishBlock block);
    void authQQRequestWithBlock(FinishBlock block);
    void authWeiXinRequestWithBlock(FinishBlock block);

    // Hand a returning URL to the Weibo or the WeChat kit; true when the kit took it.
    bool weiboHandleOpenURL(const std::string& url);
    bool weiXinHandleOpenURL(const std::string& url);

    // Signs out of the platform: "sina" asks the Weibo kit to end the token and answers
    // "退出成功" or "退出失败" when it has; any other platform answers "退出成功" at once.
    void authLogoutWithToken(const std::string& token, const std::string& platname, LogoutBlock block);
    // The token kept for a platform ("sina": the Weibo access token, "qq": the QQ open id);
    // a value an older version left in the user defaults moves to the keychain on first read.
    static std::optional<std::string> platformToken(const std::string& platname);
    // Forgets the tokens of every platform (wherever they are kept): the user signed out.
    static void forgetPlatformTokens();

    const FinishBlock& finishBlock() const { return finishBlock_; }
    void setFinishBlock(FinishBlock block) { finishBlock_ = std::move(block); }
    const LogoutBlock& loginoutBlock() const { return loginoutBlock_; }
    void setLoginoutBlock(LogoutBlock block) { loginoutBlock_ = std::move(block); }
    const std::shared_ptr<kit::QQOAuth>& oauth() const { return oauth_; }

    // ---- What the kits report (called by the receiver on the main loop) ----
    void didReceiveWeiboResponse(const kit::WeiboResponse& response);
    void authWeiboDidReceiveWithResponse(const kit::WeiboResponse& response);
    void weiboLogoutDidEnd(bool finished);
    void tencentDidLogin();
    void tencentDidNotLogin(bool cancelled);
    void tencentDidNotNetWork();
    bool tencentNeedPerformIncrAuth(kit::QQOAuth& oauth, const std::vector<std::string>& permissions);
    void tencentFailedUpdate(int reason);
    void getUserInfoResponse(const kit::QQAPIResponse& response);
    void weChatOnResp(const kit::WeChatResponse& response);

    void resetForTesting();

private:
    AuthorizeManager();
    void finishWith(const authUserInfo& info) const;
    void weChatUserInfo(const std::string& accessToken, const std::string& openId);

    std::atomic<long long> authType_{0};
    std::shared_ptr<AuthorizeKitReceiver> receiver_;
    std::shared_ptr<kit::QQOAuth> oauth_;
    FinishBlock finishBlock_;
    LogoutBlock loginoutBlock_;
};
