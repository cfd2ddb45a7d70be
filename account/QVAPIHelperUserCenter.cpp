#include "account/QVAPIHelperUserCenter.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/crypto/Digest.h"

#include <cmath>

namespace {

std::string userCenterHost() { return HostTable::shared().host("userCenter"); }

// A path ending in the dynamic-page extension.
std::string dynamicPath(const std::string& stem) { return stem + "." + AppConfig::sharedManager().urlPhp; }

fnd::Json userQuery(const std::optional<std::string>& userId, const std::optional<std::string>& platform) {
    if (!userId) return nullptr;
    return fnd::Json{{"usercode", *userId}, {"platform", platform.value_or("")}};
}

fnd::Promise<fnd::Json> parsed(QVAPIHelper& helper, const fnd::Promise<fnd::NetworkResponse>& request) {
    return helper.jsonParser().deserializePromise(request);
}

}  // namespace

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::loginWithUserName(QVAPIHelper& helper, const std::string& userName,
                                                                 const std::string& openType,
                                                                 const std::string& openId, const std::string& pic,
                                                                 const std::optional<std::string>& unionid) {
    const std::string udid = QVAccount::sharedInstance().udid();
    fnd::Json params{{"act", "bind"}, {"username", userName}, {"udid", udid},
                     {"opentype", openType}, {"openid", openId}, {"pic", pic}};
    if (unionid && !unionid->empty()) params["unionid"] = *unionid;
    const auto time = std::to_string(static_cast<long long>(std::floor(fnd::Clock::current().now())));
    params["time"] = time;
    params["chk"] = fnd::md5Hex(userName + udid + ServiceKeys::value("bindingSalt") + time);
    return parsed(helper, helper.requestWithVerb("POST", userCenterHost(), dynamicPath("/mobile/binding"), nullptr,
                                                 nullptr, params));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::userCreateWithUserName(QVAPIHelper& helper,
                                                                      const std::string& userName) {
    const fnd::Json params{{"username", userName}, {"uuid", QVAccount::sharedInstance().udid()}};
    return parsed(helper, helper.requestWithVerb("POST", userCenterHost(), dynamicPath("/mobile/signin"), nullptr,
                                                 nullptr, params));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserInfoWithUserId(QVAPIHelper& helper,
                                                                       const std::optional<std::string>& userId,
                                                                       const std::optional<std::string>& platform) {
    return parsed(helper, helper.requestWithVerb("GET", userCenterHost(), dynamicPath("/usercenter/member_info"),
                                                 nullptr, userQuery(userId, platform), nullptr));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserMoneyWithUserId(QVAPIHelper& helper,
                                                                        const std::optional<std::string>& userId,
                                                                        const std::optional<std::string>& platform) {
    return parsed(helper, helper.requestWithVerb("GET", HostTable::shared().host("guess"),
                                                 dynamicPath("/guess/ajax/userMoney"), nullptr,
                                                 userQuery(userId, platform), nullptr));
}
