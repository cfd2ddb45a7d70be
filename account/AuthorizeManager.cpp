#include "account/AuthorizeManager.h"

#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"

AuthorizeManager& AuthorizeManager::sharedManager() {
    static AuthorizeManager manager;
    return manager;
}

// The kits' answers to a sign-in belong to the accounts screens; until they listen, the kits
// are handed the URL without a delegate.
bool AuthorizeManager::weiboHandleOpenURL(const std::string& url) {
    return kit::WeiboKit::shared().handleOpenURL(url, {});
}

bool AuthorizeManager::weiXinHandleOpenURL(const std::string& url) {
    return kit::WeChatKit::shared().handleOpenURL(url, {});
}
