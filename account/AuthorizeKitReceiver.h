#pragma once

#include "platform/kits/QQKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"

// What the three platform kits report, handed to the authorisation manager. The kits hold
// their delegates weakly: the manager owns this receiver for the life of the process.
class AuthorizeKitReceiver : public kit::WeiboDelegate,
                             public kit::WeiboWebRequestDelegate,
                             public kit::QQSessionDelegate,
                             public kit::WeChatDelegate {
public:
    void didReceiveWeiboRequest(const kit::WeiboRequest&) override {}
    void didReceiveWeiboResponse(const kit::WeiboResponse& response) override;
    void weiboRequestDidFinishLoading(const std::string& tag, const std::string& result) override;
    void weiboRequestDidFail(const std::string& tag, const fnd::Error& error) override;

    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;
    void tencentDidNotNetWork() override;
    bool tencentNeedPerformIncrAuth(kit::QQOAuth& oauth, const std::vector<std::string>& permissions) override;
    bool tencentNeedPerformReAuth(kit::QQOAuth&) override { return true; }
    void tencentDidUpdate(kit::QQOAuth&) override {}
    void tencentFailedUpdate(int reason) override;
    void getUserInfoResponse(const kit::QQAPIResponse& response) override;

    void onResp(const kit::WeChatResponse& response) override;
};
