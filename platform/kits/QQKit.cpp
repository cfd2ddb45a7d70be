/*
 * Carries a QQ login through its round trip. Creating or authorising a QQOAuth makes it the
 * latest, a returning URL is matched against that one, and the next queued result is stored in it
 * and told to its delegate from the main loop. The kit holds the authorisation only weakly, so its
 * owner must keep it alive until the return trip.
 */
#include "platform/kits/QQKit.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kits/UrlScheme.h"

namespace kit {

QQOAuth::QQOAuth(std::string appId, std::weak_ptr<QQSessionDelegate> delegate)
    : appId_(std::move(appId)), delegate_(std::move(delegate)) {}

std::shared_ptr<QQOAuth> QQOAuth::create(const std::string& appId, std::weak_ptr<QQSessionDelegate> delegate) {
    // The constructor is private, which rules out make_shared; a member may call new directly.
    std::shared_ptr<QQOAuth> oauth(new QQOAuth(appId, std::move(delegate)));
    QQKit::shared().adopt(oauth);
    return oauth;
}

bool QQOAuth::authorize(const std::vector<std::string>& permissions, bool inSafari) {
    permissions_ = permissions;
    inSafari_ = inSafari;
    // Takes over as latest even when another authorisation was created since. shared_from_this
    // needs a shared owner, which create provides.
    QQKit::shared().adopt(shared_from_this());
    return true;
}

bool QQOAuth::incrAuthWithPermissions(const std::vector<std::string>& permissions) {
    incrementalPermissions_ = permissions;
    return true;
}

bool QQOAuth::getUserInfo() {
    if (accessToken_.empty()) return false;
    QQKit::shared().answerUserInfo(shared_from_this());
    return true;
}

QQKit& QQKit::shared() {
    static QQKit instance;
    return instance;
}

bool QQKit::handleOpenURL(const std::string& url) {
    const auto oauth = latest_.lock();
    if (!oauth || !hasUrlScheme(url, "tencent" + oauth->appId())) return false;
    // The URL is still claimed when nothing is queued, but no callback follows.
    if (logins_.empty()) return true;
    QQLoginResult result = std::move(logins_.front());
    logins_.pop_front();
    // Stored before the callback is posted, so tencentDidLogin can already call getUserInfo. Other
    // outcomes leave an earlier token in place.
    if (result.kind == QQLoginResult::Kind::LoggedIn) {
        oauth->accessToken_ = result.accessToken;
        oauth->openId_ = result.openId;
    }
    // Captured weakly: if the authorisation or its delegate is gone by then, the callback is
    // dropped.
    fnd::RunLoop::main().post([weak = std::weak_ptr<QQOAuth>(oauth), result = std::move(result)] {
        const auto target = weak.lock();
        const auto delegate = target ? target->delegate() : nullptr;
        if (!delegate) return;
        switch (result.kind) {
            case QQLoginResult::Kind::LoggedIn:
                delegate->tencentDidLogin();
                break;
            case QQLoginResult::Kind::NotLoggedIn:
                delegate->tencentDidNotLogin(result.cancelled);
                break;
            case QQLoginResult::Kind::NoNetwork:
                delegate->tencentDidNotNetWork();
                break;
        }
    });
    return true;
}

void QQKit::answerUserInfo(const std::shared_ptr<QQOAuth>& oauth) {
    ++userInfoRequests_;
    // The response is copied now, so scripting another one later does not change this answer.
    fnd::RunLoop::main().post([weak = std::weak_ptr<QQOAuth>(oauth), response = userInfo_] {
        const auto target = weak.lock();
        if (const auto delegate = target ? target->delegate() : nullptr) delegate->getUserInfoResponse(response);
    });
}

void QQKit::resetForTesting() { *this = QQKit(); }

}  // namespace kit
