/*
 * Records outgoing requests while the app counts as installed, and answers return trips from a
 * queue, one response per accepted URL, in the order queued.
 */
#include "platform/kits/WeChatKit.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

WeChatKit& WeChatKit::shared() {
    static WeChatKit instance;
    return instance;
}

bool WeChatKit::registerApp(const std::string& appId) {
    appId_ = appId;
    return !appId.empty();
}

bool WeChatKit::sendReq(const WeChatSendMessageRequest& request) {
    if (!installed_) return false;
    sent_.emplace_back(request);
    return true;
}

bool WeChatKit::sendAuthReq(const WeChatAuthRequest& request) {
    if (!installed_) return false;
    sent_.emplace_back(request);
    return true;
}

// Before registerApp the id is empty and no URL matches. A matching URL is accepted even with
// nothing queued.
bool WeChatKit::handleOpenURL(const std::string& url, std::weak_ptr<WeChatDelegate> delegate) {
    if (!hasUrlScheme(url, appId_)) return false;
    if (!responses_.empty()) {
        WeChatResponse response = std::move(responses_.front());
        responses_.pop_front();
        // The delegate is locked at delivery; if it has gone by then, the response, already off
        // the queue, is lost.
        fnd::RunLoop::main().post([delegate = std::move(delegate), response = std::move(response)] {
            if (const auto target = delegate.lock()) target->onResp(response);
        });
    }
    return true;
}

void WeChatKit::resetForTesting() { *this = WeChatKit(); }

}  // namespace kit
