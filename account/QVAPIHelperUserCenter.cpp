/*
 * Turns each user-centre operation into one HTTP request and a promise of its parsed JSON reply.
 * The public methods choose host, path and fields; small helpers add the optional user pair, send
 * the request and pass the response through the JSON parser. Signed calls take the time once,
 * format it as text, and use that same text both in the request and in the MD5 digest. The account
 * object supplies the device id and the user name, and the key store the salts. Nothing is kept
 * between calls.
 */
#include "account/QVAPIHelperUserCenter.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/crypto/Digest.h"

#include "core/StringExtensions.h"

#include <cmath>
#include <cstdio>

namespace {

// Looked up for each request; no copy is held here.
std::string userCenterHost() { return HostTable::shared().host("userCenter"); }

// A path ending in the dynamic-page extension.
std::string dynamicPath(const std::string& stem) { return stem + "." + AppConfig::sharedManager().urlPhp; }

// The id decides for both fields: without it a given platform is dropped as well, and with it a
// missing platform is sent as an empty string. The null result stands for no query, as opposed to
// an empty object.
fnd::Json userQuery(const std::optional<std::string>& userId, const std::optional<std::string>& platform) {
    if (!userId) return nullptr;
    return fnd::Json{{"usercode", *userId}, {"platform", platform.value_or("")}};
}

// Every call ends here, so callers receive JSON and not the raw network response.
fnd::Promise<fnd::Json> parsed(QVAPIHelper& helper, const fnd::Promise<fnd::NetworkResponse>& request) {
    return helper.jsonParser().deserializePromise(request);
}

// The query is the fifth argument of requestWithVerb and the body the sixth. Both have the same
// JSON type, so the compiler would not notice if they were exchanged.
fnd::Promise<fnd::Json> get(QVAPIHelper& helper, const std::string& base, const std::string& path,
                            const fnd::Json& query) {
    return parsed(helper, helper.requestWithVerb("GET", base, path, nullptr, query, nullptr));
}

fnd::Promise<fnd::Json> post(QVAPIHelper& helper, const std::string& base, const std::string& path,
                             const fnd::Json& body) {
    return parsed(helper, helper.requestWithVerb("POST", base, path, nullptr, nullptr, body));
}

// A comment, fans or follows list: the fixed values, the user pair and the page.
fnd::Promise<fnd::Json> userList(QVAPIHelper& helper, const std::string& stem, fnd::Json query,
                                 const std::optional<std::string>& userId, const std::optional<std::string>& platform,
                                 const std::string& page) {
    // The query arrives by value with the list's fixed fields in it, and the user pair is added to
    // this copy. Without an id the platform is ignored, while the page is sent in either case.
    if (userId) {
        query["usercode"] = *userId;
        query["platform"] = platform.value_or("");
    }
    query["page"] = page;
    return get(helper, userCenterHost(), dynamicPath(stem), query);
}

// The body holds just the fields to be changed; none of the callers puts a user id in it.
fnd::Promise<fnd::Json> updateMember(QVAPIHelper& helper, const fnd::Json& body) {
    return post(helper, userCenterHost(), dynamicPath("/usercenter/update_member"), body);
}

// Following and unfollowing share one address and one set of fields; the value of `type` alone
// tells them apart.
fnd::Promise<fnd::Json> follow(QVAPIHelper& helper, const std::string& userId, const std::string& platform,
                               const char* type) {
    return get(helper, userCenterHost(), dynamicPath("/usercenter/follow"),
               fnd::Json{{"usercode", userId}, {"platform", platform}, {"type", type}});
}

// The one source of time for all the signed calls, in seconds.
double now() { return fnd::Clock::current().now(); }

// `value` (the number or the code), then the device id, the phone salt and the time.
std::string phoneCheck(const std::string& value, const std::string& udid, const std::string& time) {
    // The parts are joined without separators, so their order is part of the contract with the
    // server. `time` must be the very text sent in the query: "1500000000.5" and "1500000000.50"
    // are the same moment but give different digests.
    return fnd::md5Hex(value + udid + ServiceKeys::value("phoneSalt") + time);
}

// A message-server GET: `time` in whole seconds and `sign` over the user name.
fnd::Promise<fnd::Json> messageGet(QVAPIHelper& helper, const std::string& path) {
    const auto time = QVAPIHelperUserCenter::wholeSecondsText(now());
    // Without a user name the request is still signed and sent, with an empty name in the digest.
    const auto name = QVAccount::sharedInstance().userName().value_or("");
    // The order here is name, salt, time, with no device id, unlike the phone check. The name goes
    // into the digest but not into the query.
    const auto sign = fnd::md5Hex(name + ServiceKeys::value("messageSalt") + time);
    return get(helper, HostTable::shared().host("msg"), path, fnd::Json{{"time", time}, {"sign", sign}});
}

}  // namespace

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::loginWithUserName(QVAPIHelper& helper, const std::string& userName,
                                                                 const std::string& openType,
                                                                 const std::string& openId, const std::string& pic,
                                                                 const std::optional<std::string>& unionid) {
    // Read once, so that the body and the digest below carry the same id.
    const std::string udid = QVAccount::sharedInstance().udid();
    fnd::Json params{{"act", "bind"}, {"username", userName}, {"udid", udid},
                     {"opentype", openType}, {"openid", openId}, {"pic", pic}};
    // A missing and an empty id are treated alike: the key is left out altogether, not sent blank.
    if (unionid && !unionid->empty()) params["unionid"] = *unionid;
    // Formatted once for both uses; a second reading of the clock could fall into the next second
    // and make `time` and `chk` disagree.
    const auto time = wholeSecondsText(now());
    params["time"] = time;
    // Name, device id, salt and time, in this order. The name is hashed as it is passed in, so any
    // trimming has to happen before this call.
    params["chk"] = fnd::md5Hex(userName + udid + ServiceKeys::value("bindingSalt") + time);
    return parsed(helper, helper.requestWithVerb("POST", userCenterHost(), dynamicPath("/mobile/binding"), nullptr,
                                                 nullptr, params));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::userCreateWithUserName(QVAPIHelper& helper,
                                                                      const std::string& userName) {
    // The device id travels under "uuid" here, whereas the other calls name it "udid". This
    // request has no time and no check value.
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

// Takes its query from the same helper as the member record but goes to the guessing host, with
// the same dynamic-page extension.
fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserMoneyWithUserId(QVAPIHelper& helper,
                                                                        const std::optional<std::string>& userId,
                                                                        const std::optional<std::string>& platform) {
    return parsed(helper, helper.requestWithVerb("GET", HostTable::shared().host("guess"),
                                                 dynamicPath("/guess/ajax/userMoney"), nullptr,
                                                 userQuery(userId, platform), nullptr));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserRecentCommentWithUserId(
    QVAPIHelper& helper, const std::optional<std::string>& userId, const std::optional<std::string>& platform,
    const std::string& page) {
    // The pair goes only when both are known.
    const bool both = userId && platform;
    // Passing no id makes the shared helper skip the platform too. For the id "12" without a
    // platform this list sends just `format` and `page`, where the hot list would send `usercode`
    // 12 and an empty `platform`.
    return userList(helper, "/usercenter/recent", fnd::Json{{"format", "json"}}, both ? userId : std::nullopt, platform,
                    page);
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserHotCommentWithUserId(QVAPIHelper& helper,
                                                                             const std::optional<std::string>& userId,
                                                                             const std::optional<std::string>& platform,
                                                                             const std::string& page) {
    // The id alone decides here; a missing platform is filled with an empty string by the shared
    // helper.
    return userList(helper, "/usercenter/hot", fnd::Json{{"format", "json"}}, userId, platform, page);
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserNoticeCommentWithUserId(
    QVAPIHelper& helper, const std::optional<std::string>& userId, const std::optional<std::string>& platform,
    const std::string& page) {
    return userList(helper, "/usercenter/notice", fnd::Json{{"format", "json"}}, userId, platform, page);
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserFansWithUserId(QVAPIHelper& helper,
                                                                       const std::optional<std::string>& userId,
                                                                       const std::optional<std::string>& platform,
                                                                       const std::string& page) {
    // Fans and follows come from one address and differ in `type`; neither sends the `format`
    // field of the comment lists.
    return userList(helper, "/usercenter/friend", fnd::Json{{"type", "fans"}}, userId, platform, page);
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserFocusWithUserId(QVAPIHelper& helper,
                                                                        const std::optional<std::string>& userId,
                                                                        const std::optional<std::string>& platform,
                                                                        const std::string& page) {
    return userList(helper, "/usercenter/friend", fnd::Json{{"type", "follow"}}, userId, platform, page);
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::followUserWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                                    const std::string& platform) {
    return follow(helper, userId, platform, "follow");
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::unfollowUserWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                                      const std::string& platform) {
    return follow(helper, userId, platform, "unfollow");
}

// Sends all four fields each time, empty ones included. To change a single field, use the methods
// below, whose bodies hold one key.
fnd::Promise<fnd::Json> QVAPIHelperUserCenter::updateUserMemberInfoWithUserName(QVAPIHelper& helper,
                                                                                const std::string& name,
                                                                                const std::string& gender,
                                                                                const std::string& birthday,
                                                                                const std::string& city) {
    return updateMember(helper, fnd::Json{{"name", name}, {"gender", gender}, {"birthday", birthday}, {"city", city}});
}

// Differs from the overload above in its argument count alone, and leaves gender, birthday and
// city out of the body.
fnd::Promise<fnd::Json> QVAPIHelperUserCenter::updateUserMemberInfoWithUserName(QVAPIHelper& helper,
                                                                                const std::string& name) {
    return updateMember(helper, fnd::Json{{"name", name}});
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::updateUserMemberInfoWithGender(QVAPIHelper& helper,
                                                                              const std::string& gender) {
    return updateMember(helper, fnd::Json{{"gender", gender}});
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::updateUserMemberInfoWithBirthday(QVAPIHelper& helper,
                                                                                const std::string& birthday) {
    return updateMember(helper, fnd::Json{{"birthday", birthday}});
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::updateUserMemberInfoWithCity(QVAPIHelper& helper,
                                                                            const std::string& city) {
    return updateMember(helper, fnd::Json{{"city", city}});
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchMessageServiceWithPhone(QVAPIHelper& helper,
                                                                            const std::string& phone) {
    // Device id and time are held in locals because each is used twice, in the query and in the
    // digest, and the two uses must match.
    const auto udid = QVAccount::sharedInstance().udid();
    const auto time = fractionalSecondsText(now());
    return get(helper, userCenterHost(), dynamicPath("/usercenter/bind_phone/request"),
               fnd::Json{{"time", time}, {"phone_no", phone}, {"udid", udid}, {"chk", phoneCheck(phone, udid, time)}});
}

// The second step of phone binding. The code takes the place of the number in both the query and
// the digest, and the number itself is not sent again; the time is read anew.
fnd::Promise<fnd::Json> QVAPIHelperUserCenter::bindPhoneWithMessageCode(QVAPIHelper& helper, const std::string& code) {
    const auto udid = QVAccount::sharedInstance().udid();
    const auto time = fractionalSecondsText(now());
    return get(helper, userCenterHost(), dynamicPath("/usercenter/bind_phone/bind"),
               fnd::Json{{"vcode", code}, {"time", time}, {"udid", udid}, {"chk", phoneCheck(code, udid, time)}});
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserMessageListWithPage(QVAPIHelper& helper,
                                                                            const std::string& page) {
    // The page is a part of the path here, not a query field as in the user-centre lists, hence
    // the encoding. Message-server paths carry no dynamic-page extension.
    return messageGet(helper, "/message/list/" + stringByURLEncode(page));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserPrivateMsgDetailWithMsgId(QVAPIHelper& helper,
                                                                                  const std::string& msgId) {
    // For private messages; public notices have their own path in the next method, so an id must
    // go to the method of its kind.
    return messageGet(helper, "/message/single/" + stringByURLEncode(msgId));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchUserPublicMsgDetailWithNoticeId(QVAPIHelper& helper,
                                                                                    const std::string& noticeId) {
    // Signed exactly like the message calls, as the digest does not depend on the path.
    return messageGet(helper, "/notice/single/" + stringByURLEncode(noticeId));
}

fnd::Promise<fnd::Json> QVAPIHelperUserCenter::fetchFeedbackUserExist(QVAPIHelper& helper) {
    // Neither signed nor given a dynamic-page extension; the null query means that no parameters
    // are added.
    return get(helper, HostTable::shared().host("feedback"), "/api/feedback/userexist", nullptr);
}

std::string QVAPIHelperUserCenter::wholeSecondsText(double now) {
    // 1500000000.9 gives "1500000000". Going through an integer matters: std::to_string on the
    // double itself would print six decimals, "1500000000.900000".
    return std::to_string(static_cast<long long>(std::floor(now)));
}

std::string QVAPIHelperUserCenter::fractionalSecondsText(double now) {
    char text[40];
    // Ten digits before the point leave room for six after it: 1500000000.123456 is kept in full.
    // Trailing zeros are dropped, so half a second prints as ".5" and a whole second has no point
    // at all. The longest text this format yields for a finite double is well under 40 characters.
    std::snprintf(text, sizeof text, "%.16g", now);
    return text;
}
