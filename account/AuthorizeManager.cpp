/*
 * Holds the shared sign-in state and runs the Weibo sign-in, the sign-out and the token store. The
 * Weibo sign-in saves its finish block and the authorisation type, then leaves for the kit; the
 * answer returns through the receiver, a profile request turns it into an authUserInfo, and
 * finishWith() hands that to the saved block. Sign-out keeps a block of its own in the same way.
 * There is one slot for each kind of block, so a new call replaces the block of an earlier one.
 */
#include "account/AuthorizeManager.h"

#include "account/AuthorizeKitReceiver.h"
#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "core/YHKeychain.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/hud/Toast.h"

namespace {

constexpr long long kTypeNone = 0;
constexpr long long kTypeWeibo = 1;

// A missing key and a value of another kind, such as null or an object, both give empty text
// instead of throwing; the caller tests the assembled profile as a whole.
std::string jsonText(const fnd::Json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    // Weibo ids come as JSON numbers: passed on as their decimal text.
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    if (found->is_number_unsigned()) return std::to_string(found->get<unsigned long long>());
    return "";
}

// Wrapped as a JSON string, which platformToken() turns back into text with fnd::jsonAsText.
void storePlatformToken(const std::string& platname, const std::string& token) {
    YHKeychain::keyChainSave(platname, fnd::Json(token));
}

}  // namespace

AuthorizeManager::AuthorizeManager() : receiver_(std::make_shared<AuthorizeKitReceiver>()) {}

AuthorizeManager& AuthorizeManager::sharedManager() {
    static AuthorizeManager manager;
    return manager;
}

void AuthorizeManager::resetForTesting() {
    // The receiver and the stored tokens stay; the type, the QQ session and the two blocks go back
    // to their starting values.
    authType_.store(kTypeNone);
    oauth_.reset();
    finishBlock_ = nullptr;
    loginoutBlock_ = nullptr;
}

void AuthorizeManager::finishWith(const authUserInfo& info) const {
    if (!finishBlock_) return;
    // A copy is called because the block may start another sign-in or call setFinishBlock(), which
    // would otherwise replace the function while it runs.
    const auto block = finishBlock_;
    block(info);
}

std::optional<std::string> AuthorizeManager::platformToken(const std::string& platname) {
    // A keychain value that does not read as text is treated like a missing one, and the user
    // defaults are tried next.
    if (const auto stored = YHKeychain::keyChainLoad(platname)) {
        if (const auto text = fnd::jsonAsText(*stored)) return text;
    }
    auto& defaults = fnd::UserDefaults::standard();
    const auto older = defaults.stringForKey(platname);
    if (!older) return std::nullopt;
    // Written to the keychain before the old entry is removed, so a stop between the two steps
    // still leaves the token in the defaults for the next read.
    storePlatformToken(platname, *older);
    defaults.removeObjectForKey(platname);
    return older;
}

void AuthorizeManager::forgetPlatformTokens() {
    for (const char* platname : {"sina", "qq"}) {
        // Both places are cleared: an entry left in the user defaults would be moved back into the
        // keychain by the next platformToken() call.
        YHKeychain::keyChainDelete(platname);
        fnd::UserDefaults::standard().removeObjectForKey(platname);
    }
}

// ---- Weibo ----

void AuthorizeManager::authWeiboRequestWithBlock(FinishBlock block) {
    finishBlock_ = std::move(block);
    setAuthType(kTypeWeibo);
    kit::WeiboAuthorizeRequest request;
    request.redirectURI = ServiceKeys::value("weiboRedirectURL");
    request.scope = "all";
    kit::WeiboKit::shared().sendRequest(request);
}

bool AuthorizeManager::weiboHandleOpenURL(const std::string& url) {
    return kit::WeiboKit::shared().handleOpenURL(url, receiver_);
}

void AuthorizeManager::didReceiveWeiboResponse(const kit::WeiboResponse& response) {
    switch (response.kind) {
        case kit::WeiboResponse::Kind::SendMessage: {
            const auto message =
                fnd::stringWithFormat("响应状态: %d\n响应UserInfo数据: %@\n原请求UserInfo数据: %@", response.statusCode,
                                      response.userInfo.dump(), response.requestUserInfo.dump());
            ui::AlertView::create("发送结果", message, {}, std::string("确定"))->show();
            break;
        }
        case kit::WeiboResponse::Kind::Authorize:
            authWeiboDidReceiveWithResponse(response);
            break;
        case kit::WeiboResponse::Kind::Other:
            break;
    }
}

void AuthorizeManager::authWeiboDidReceiveWithResponse(const kit::WeiboResponse& response) {
    if (response.statusCode != 0) {
        ui::Toast::showText("未绑定微博");
        return;
    }
    const std::string accessToken = response.accessToken;
    const std::string url =
        HostTable::shared().host("weiboApi") +
        fnd::stringWithFormat("/2/users/show.json?uid=%@&source=%@&access_token=%@", stringByURLEncode(response.userID),
                              stringByURLEncode(ServiceKeys::value("weiboAppKey")), stringByURLEncode(accessToken));
    // The token is captured by value because the answer may arrive after `response` is gone.
    RequsetManager::requestFeedBackBlock(
        [accessToken](const RequestResultPtr& result) {
            if (!result || result->flag != 1 || !result->data || !result->data->is_object()) return;
            const auto& profile = *result->data;
            const auto info = authUserInfo::initWithUsername(jsonText(profile, "name"), jsonText(profile, "id"),
                                                             jsonText(profile, "profile_image_url"), "sina", "");
            // Stored before the profile is checked, so the token is kept even when an incomplete
            // profile stops the sign-in and the finish block does not run.
            storePlatformToken("sina", accessToken);
            if (!info.isComplete()) {
                fnd::log("Weibo profile incomplete: not bound");
                return;
            }
            sharedManager().finishWith(info);
        },
        url);
    // Reached once the profile request has been handed over, without waiting for its answer: the
    // return from Weibo is already done.
    setAuthType(kTypeNone);
}

// ---- Sign-out ----

void AuthorizeManager::authLogoutWithToken(const std::string& token, const std::string& platname, LogoutBlock block) {
    // Stored first, since the Weibo kit answers later through the receiver, which ends in
    // weiboLogoutDidEnd().
    loginoutBlock_ = std::move(block);
    if (platname == "sina") {
        kit::WeiboKit::shared().logOutWithToken(token, receiver_, "user1");
        return;
    }
    if (loginoutBlock_) {
        // Copied for the same reason as in finishWith(): the block may set a new one while it
        // runs.
        const auto done = loginoutBlock_;
        done("退出成功");
    }
}

void AuthorizeManager::weiboLogoutDidEnd(bool finished) {
    if (!loginoutBlock_) return;
    const auto done = loginoutBlock_;
    done(finished ? "退出成功" : "退出失败");
}
