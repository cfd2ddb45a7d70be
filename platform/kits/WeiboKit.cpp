/*
 * Keeps outgoing calls as records and plays back scripted answers. Queued messages wait in one
 * first-in, first-out queue, and each accepted URL takes at most one from it. Delegate calls are
 * posted to the main loop with the delegate held weakly, so a delegate destroyed by then is
 * skipped.
 */
#include "platform/kits/WeiboKit.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

WeiboKit& WeiboKit::shared() {
    static WeiboKit instance;
    return instance;
}

bool WeiboKit::registerApp(const std::string& appKey) {
    appKey_ = appKey;
    return !appKey.empty();
}

bool WeiboKit::sendRequest(const WeiboAuthorizeRequest& request) {
    sent_.push_back(request);
    return true;
}

bool WeiboKit::handleOpenURL(const std::string& url, std::weak_ptr<WeiboDelegate> delegate) {
    // Nothing is accepted before a non-empty key is registered; with key "123" the scheme must be
    // "wb123".
    if (appKey_.empty() || !hasUrlScheme(url, "wb" + appKey_)) return false;
    // With nothing queued the URL still counts as handled, but no delegate is called.
    if (!incoming_.empty()) {
        Incoming item = std::move(incoming_.front());
        incoming_.pop_front();
        fnd::RunLoop::main().post([delegate = std::move(delegate), item = std::move(item)] {
            const auto target = delegate.lock();
            if (!target) return;
            if (item.isRequest) {
                target->didReceiveWeiboRequest(item.request);
            } else {
                target->didReceiveWeiboResponse(item.response);
            }
        });
    }
    return true;
}

void WeiboKit::logOutWithToken(const std::string& token, std::weak_ptr<WeiboWebRequestDelegate> delegate,
                               const std::string& tag) {
    loggedOutTokens_.push_back(token);
    // The outcome is copied now, so changing the scripted error later does not alter this answer.
    fnd::RunLoop::main().post([delegate = std::move(delegate), tag, error = logOutError_] {
        const auto target = delegate.lock();
        if (!target) return;
        if (error) {
            target->weiboRequestDidFail(tag, *error);
        } else {
            target->weiboRequestDidFinishLoading(tag, "{\"result\":\"true\"}");
        }
    });
}

void WeiboKit::queueResponseForTesting(WeiboResponse response) {
    incoming_.push_back(Incoming{false, {}, std::move(response)});
}

void WeiboKit::queueRequestForTesting(WeiboRequest request) {
    incoming_.push_back(Incoming{true, std::move(request), {}});
}

// Callbacks already posted carry their own copies and are unaffected.
void WeiboKit::resetForTesting() { *this = WeiboKit(); }

}  // namespace kit
