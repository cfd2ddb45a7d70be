// The QQ and WeChat steps of the authorisation manager.

#include "account/AuthorizeKitReceiver.h"
#include "account/AuthorizeManager.h"
#include "account/ReplyText.h"
#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "core/YHKeychain.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/hud/Toast.h"

namespace {

constexpr long long kTypeIdle = 0;
constexpr long long kTypeQQ = 2;
constexpr long long kTypeWeChat = 3;
constexpr const char* kWeChatLoginFailed = "登录失败！请重试！";

const std::vector<std::string>& qqPermissions() {
    // Built once, on the first QQ sign-in, and then shared by reference.
    static const std::vector<std::string> permissions = {
        "get_user_info", "get_simple_userinfo", "add_album",        "add_one_blog",   "add_share",
        "add_topic",     "check_page_fans",     "get_info",         "get_other_info", "list_album",
        "upload_pic",    "get_vip_info",        "get_vip_rich_info"};
    return permissions;
}

// A WeChat answer that may be used: a transfer that succeeded. A dictionary without `errcode`
// goes on; anything else is a failed login.
std::optional<fnd::Json> weChatAnswer(const RequestResultPtr& result) {
    // A failed transfer ends quietly here, while a successful one with an unusable body shows the
    // failure message; callers simply stop on nullopt in both cases. The mere presence of
    // `errcode` counts as failure, whatever its value.
    if (!result || result->flag != 1) return std::nullopt;
    if (!result->data || !result->data->is_object() || result->data->contains("errcode")) {
        ui::Toast::showText(kWeChatLoginFailed);
        return std::nullopt;
    }
    return *result->data;
}

std::string weChatApi(const std::string& pathAndQuery) { return HostTable::shared().host("weChatApi") + pathAndQuery; }

}  // namespace

// ---- QQ ----

void AuthorizeManager::authQQRequestWithBlock(FinishBlock block) {
    finishBlock_ = std::move(block);
    setAuthType(kTypeQQ);
    // Each sign-in gets a fresh session that replaces the former one. It has to be in oauth_
    // before authorize() is called, because tencentDidLogin() and getUserInfoResponse() read the
    // token and the open id from there.
    oauth_ = kit::QQOAuth::create(ServiceKeys::value("qqAppId"), receiver_);
    oauth_->authorize(qqPermissions(), false);
}

void AuthorizeManager::tencentDidLogin() {
    fnd::log("登录完成");
    if (!oauth_ || oauth_->accessToken().empty()) {
        fnd::log("登录不成功 没有获取accesstoken");
        return;
    }
    // The token is a credential: only its presence is noted.
    fnd::log("QQ access token received");
    // Second step of the sign-in: the profile comes back through the receiver to
    // getUserInfoResponse(). The type is reset without waiting for it.
    oauth_->getUserInfo();
    setAuthType(kTypeIdle);
}

// The outcome is only logged; the finish block is not run for a cancelled or failed login.
void AuthorizeManager::tencentDidNotLogin(bool cancelled) { fnd::log(cancelled ? "用户取消登录" : "登录失败"); }

void AuthorizeManager::tencentDidNotNetWork() { fnd::log("无网络连接，请设置网络"); }

bool AuthorizeManager::tencentNeedPerformIncrAuth(kit::QQOAuth& oauth, const std::vector<std::string>& permissions) {
    // The kit's answer is inverted: true from incrAuthWithPermissions() is returned as false, and
    // false as true.
    return !oauth.incrAuthWithPermissions(permissions);
}

void AuthorizeManager::tencentFailedUpdate(int reason) {
    if (reason == 2) {
        fnd::log("增量授权失败，用户取消授权");
    } else if (reason == 3) {
        fnd::log("增量授权失败，无网络连接，请设置网络");
    } else {
        fnd::log("增量授权失败，未知错误");
    }
}

void AuthorizeManager::getUserInfoResponse(const kit::QQAPIResponse& response) {
    fnd::log(fnd::stringWithFormat("QQ user info answered: %d", response.retCode));
    // retCode is only logged. What counts is a JSON object as the body and a session still held,
    // since the open id comes from the session and not from the answer.
    if (!response.jsonResponse.is_object() || !oauth_) return;
    const std::string openId = oauth_->openId();
    const auto info = authUserInfo::initWithUsername(replyText(response.jsonResponse, "nickname"), openId,
                                                     replyText(response.jsonResponse, "figureurl_qq_1"), "qq", "");
    // The open id, not the access token, is what platformToken("qq") later returns. It is stored
    // even when the profile proves incomplete below.
    YHKeychain::keyChainSave("qq", fnd::Json(openId));
    if (!info.isComplete()) {
        fnd::log("QQ profile incomplete: not bound");
        return;
    }
    finishWith(info);
}

// ---- WeChat ----

void AuthorizeManager::authWeiXinRequestWithBlock(FinishBlock block) {
    finishBlock_ = std::move(block);
    auto& weChat = kit::WeChatKit::shared();
    // Checked before the type changes, so without the WeChat app the type stays as it was. The new
    // finish block is already stored by then.
    if (!weChat.isWXAppInstalled()) {
        ui::Toast::showText("未安装微信APP,请用其他方式登录!");
        return;
    }
    setAuthType(kTypeWeChat);
    weChat.sendAuthReq(kit::WeChatAuthRequest{"snsapi_userinfo", "quorvex"});
}

bool AuthorizeManager::weiXinHandleOpenURL(const std::string& url) {
    return kit::WeChatKit::shared().handleOpenURL(url, receiver_);
}

void AuthorizeManager::weChatOnResp(const kit::WeChatResponse& response) {
    // Responses of another kind end here. An authorisation takes two requests: the code is
    // exchanged for an access token and an open id, then weChatUserInfo() uses both to fetch the
    // profile.
    if (response.kind != kit::WeChatResponse::Kind::Auth) return;
    const auto url = weChatApi(fnd::stringWithFormat(
        "/sns/oauth2/access_token?appid=%@&secret=%@&code=%@&grant_type=authorization_code",
        stringByURLEncode(ServiceKeys::value("weChatAppId")), stringByURLEncode(ServiceKeys::value("weChatAppSecret")),
        stringByURLEncode(response.code.value_or(""))));
    RequsetManager::requestNoneParamFeedBackBlock(
        [](const RequestResultPtr& result) {
            const auto token = weChatAnswer(result);
            // The lambda captures nothing and goes through sharedManager(), so it does not depend
            // on an object that could be gone when the answer arrives.
            if (token) sharedManager().weChatUserInfo(replyText(*token, "access_token"), replyText(*token, "openid"));
        },
        url);
    // Set while the token request may still be running; the two web requests do not read the type.
    setAuthType(kTypeIdle);
}

void AuthorizeManager::weChatUserInfo(const std::string& accessToken, const std::string& openId) {
    // Encoded because a `&` or `=` inside either value would otherwise break up the query.
    const auto url = weChatApi(fnd::stringWithFormat("/sns/userinfo?access_token=%@&openid=%@",
                                                     stringByURLEncode(accessToken), stringByURLEncode(openId)));
    RequsetManager::requestNoneParamFeedBackBlock(
        [](const RequestResultPtr& result) {
            const auto profile = weChatAnswer(result);
            if (!profile) return;
            // The union id fills the last argument, which the Weibo and QQ sign-ins pass as empty
            // text.
            const auto info = authUserInfo::initWithUsername(
                replyText(*profile, "nickname"), replyText(*profile, "openid"), replyText(*profile, "headimgurl"),
                "weixin", replyText(*profile, "unionid"));
            // The Weibo and QQ steps only log an incomplete profile; this one tells the user.
            if (!info.isComplete()) {
                ui::Toast::showText(kWeChatLoginFailed);
                return;
            }
            sharedManager().finishWith(info);
        },
        url);
}
