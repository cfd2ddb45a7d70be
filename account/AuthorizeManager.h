#pragma once

#include <atomic>
#include <string>

// The app-wide authorisation type: which outside kit a URL returning to the program belongs to
// (1 Weibo, 2 QQ, 3 WeChat, 4 and 5 the two shopping kits, 0 or anything else the share
// service). One process-wide instance; thread-safe.
class AuthorizeManager {
public:
    static AuthorizeManager& sharedManager();

    long long currentAuthType() const { return authType_.load(); }
    void setAuthType(long long type) { authType_.store(type); }

    // Hand a returning URL to the Weibo or the WeChat kit; true when the kit took it.
    bool weiboHandleOpenURL(const std::string& url);
    bool weiXinHandleOpenURL(const std::string& url);

    void resetForTesting() { authType_.store(0); }

private:
    AuthorizeManager() = default;
    std::atomic<long long> authType_{0};
};
