/*
 * Passes the callbacks of the Weibo, QQ and WeChat kits on to the shared AuthorizeManager, keeping
 * no state of its own, so what a callback leads to is decided in the manager.
 */
#include "account/AuthorizeKitReceiver.h"

#include "account/AuthorizeManager.h"

namespace {
// Looked up at call time, not stored: the manager creates this receiver in its own constructor,
// where asking for the singleton would re-enter its unfinished initialisation.
AuthorizeManager& manager() { return AuthorizeManager::sharedManager(); }
}  // namespace

void AuthorizeKitReceiver::didReceiveWeiboResponse(const kit::WeiboResponse& response) {
    manager().didReceiveWeiboResponse(response);
}

// Both Weibo web request callbacks are taken as the end of a sign-out and reduced to a success
// flag.
void AuthorizeKitReceiver::weiboRequestDidFinishLoading(const std::string&, const std::string&) {
    manager().weiboLogoutDidEnd(true);
}

void AuthorizeKitReceiver::weiboRequestDidFail(const std::string&, const fnd::Error&) {
    manager().weiboLogoutDidEnd(false);
}

void AuthorizeKitReceiver::tencentDidLogin() { manager().tencentDidLogin(); }
void AuthorizeKitReceiver::tencentDidNotLogin(bool cancelled) { manager().tencentDidNotLogin(cancelled); }
void AuthorizeKitReceiver::tencentDidNotNetWork() { manager().tencentDidNotNetWork(); }

bool AuthorizeKitReceiver::tencentNeedPerformIncrAuth(kit::QQOAuth& oauth,
                                                      const std::vector<std::string>& permissions) {
    return manager().tencentNeedPerformIncrAuth(oauth, permissions);
}

void AuthorizeKitReceiver::tencentFailedUpdate(int reason) { manager().tencentFailedUpdate(reason); }

void AuthorizeKitReceiver::getUserInfoResponse(const kit::QQAPIResponse& response) {
    manager().getUserInfoResponse(response);
}

void AuthorizeKitReceiver::onResp(const kit::WeChatResponse& response) { manager().weChatOnResp(response); }
