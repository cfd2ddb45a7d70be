/*
 * Runs the account helper's user-centre calls against two loopback servers and checks the requests
 * that arrive. The fixture plants a device id and a user name; its send() routes one path, makes
 * the call, waits for the promise and hands back the recorded request. A table feeds send() one
 * call after another and compares verb, host and parameters. Two further tests cover the time and
 * digest parameters and a refused status. Expected times are literal, so the test clock has to
 * stand at 1797127200 when a test begins.
 */
#include "account/QVAPIHelperUserCenter.h"
#include "core/YHKeychain.h"
#include "net/QVAccount.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using qvtest::ReceivedRequest;
using qvtest::Reply;
using Call = std::function<fnd::Promise<fnd::Json>(QVAPIHelper&)>;
using U = QVAPIHelperUserCenter;

class UserCenterApiTest : public accounttest::LoopbackHosts {
protected:
    void SetUp() override {
        LoopbackHosts::SetUp();
        // The cases expect this id back as udid, and as uuid in the nickname call, so it has to be
        // planted before a call is made and changed together with their UDID-TEST.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UDID-TEST"));
        QVAccount::sharedInstance().setUserName(std::string("张三"));
    }

    // Answers every path on both servers with a small dictionary and returns the request.
    std::optional<ReceivedRequest> send(const Call& call, const std::string& path) {
        // Both servers get the route because a case names a host but not a scheme. The * also
        // answers a call with the wrong verb, so that mistake shows up as a method mismatch rather
        // than as a failed load.
        for (auto* server : {&plain, &secure})
            server->route("*", path, [](const auto&) { return Reply::json(R"({"status":"success"})"); });
        const auto promise = call(QVAPIHelper::sharedInstance());
        EXPECT_TRUE(settled(promise));
        // An unsettled promise has no outcome, so the pointer is tested first and the check fails
        // instead of dereferencing nothing.
        EXPECT_TRUE(promise.outcome() && promise.outcome()->ok()) << path;
        // The plain server is asked first and wins if both recorded the path. Requests pile up
        // during a test, hence the latest one: unfollow uses the same path as the follow case
        // before it.
        if (const auto request = plain.lastRequest(path)) return request;
        return secure.lastRequest(path);
    }
};

// One row of the table. Parameters named in neither of the two lists go unchecked, so a row states
// just what matters for its call.
struct ApiCase {
    const char* name;
    Call call;
    const char* method;
    // Compared with the Host header, since the connection itself goes to a loopback server
    // whatever host the call names.
    const char* host;
    const char* path;
    std::map<std::string, std::string> sent;
    // Keys that must be missing altogether; a key sent with an empty value fails the row.
    std::vector<std::string> notSent;
};

// Some rows show how an optional argument changes the request. Binding with an empty union id must
// leave unionid out, while UNION must be sent. User id 9 without a platform must send no usercode,
// so an id alone is not enough. The name a&b=c has to come back whole; unescaped, it would split
// into a name of a and a separate b.
TEST_F(UserCenterApiTest, EveryCallSendsItsVerbHostPathAndParameters) {
    const std::vector<ApiCase> cases = {
        {"message list",
         [](auto& h) { return U::fetchUserMessageListWithPage(h, "7"); },
         "GET",
         "msg.qv.quorvex.test",
         "/message/list/7",
         {{"time", "1797127200"}},
         {}},
        {"private message",
         [](auto& h) { return U::fetchUserPrivateMsgDetailWithMsgId(h, "31"); },
         "GET",
         "msg.qv.quorvex.test",
         "/message/single/31",
         {},
         {}},
        {"public notice",
         [](auto& h) { return U::fetchUserPublicMsgDetailWithNoticeId(h, "4"); },
         "GET",
         "msg.qv.quorvex.test",
         "/notice/single/4",
         {},
         {}},
        {"binding",
         [](auto& h) { return U::loginWithUserName(h, "看台老张", "qq", "OPEN", "http://a/b.png", ""); },
         "POST",
         "u.qv.quorvex.test",
         "/mobile/binding.php",
         {{"act", "bind"},
          {"username", "看台老张"},
          {"udid", "UDID-TEST"},
          {"opentype", "qq"},
          {"openid", "OPEN"},
          {"pic", "http://a/b.png"},
          {"time", "1797127200"}},
         {"unionid"}},
        {"binding with union id",
         [](auto& h) { return U::loginWithUserName(h, "n", "weixin", "o", "p", "UNION"); },
         "POST",
         "u.qv.quorvex.test",
         "/mobile/binding.php",
         {{"unionid", "UNION"}},
         {}},
        {"nickname",
         [](auto& h) { return U::userCreateWithUserName(h, "新名字"); },
         "POST",
         "u.qv.quorvex.test",
         "/mobile/signin.php",
         {{"username", "新名字"}, {"uuid", "UDID-TEST"}},
         {"udid"}},
        {"recent, both",
         [](auto& h) { return U::fetchUserRecentCommentWithUserId(h, "9", "bbs", "2"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/recent.php",
         {{"format", "json"}, {"page", "2"}, {"usercode", "9"}, {"platform", "bbs"}},
         {}},
        {"recent, no platform",
         [](auto& h) { return U::fetchUserRecentCommentWithUserId(h, "9", std::nullopt, "1"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/recent.php",
         {{"page", "1"}},
         {"usercode"}},
        {"hot",
         [](auto& h) { return U::fetchUserHotCommentWithUserId(h, "9", "mobile", "3"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/hot.php",
         {{"format", "json"}, {"page", "3"}, {"usercode", "9"}, {"platform", "mobile"}},
         {}},
        {"notice",
         [](auto& h) { return U::fetchUserNoticeCommentWithUserId(h, std::nullopt, std::nullopt, "1"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/notice.php",
         {{"format", "json"}, {"page", "1"}},
         {"usercode"}},
        {"member, own",
         [](auto& h) { return U::fetchUserInfoWithUserId(h, std::nullopt, std::nullopt); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/member_info.php",
         {},
         {"usercode", "appname"}},
        {"member, other",
         [](auto& h) { return U::fetchUserInfoWithUserId(h, "9", "bbs"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/member_info.php",
         {{"usercode", "9"}, {"platform", "bbs"}},
         {}},
        {"coins",
         [](auto& h) { return U::fetchUserMoneyWithUserId(h, "9", "bbs"); },
         "GET",
         "guess.qv.quorvex.test",
         "/guess/ajax/userMoney.php",
         {{"usercode", "9"}, {"platform", "bbs"}},
         {}},
        {"fans",
         [](auto& h) { return U::fetchUserFansWithUserId(h, "9", "bbs", "2"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/friend.php",
         {{"type", "fans"}, {"usercode", "9"}, {"page", "2"}},
         {}},
        {"follows",
         [](auto& h) { return U::fetchUserFocusWithUserId(h, std::nullopt, std::nullopt, "1"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/friend.php",
         {{"type", "follow"}, {"page", "1"}},
         {"usercode"}},
        {"all four",
         [](auto& h) { return U::updateUserMemberInfoWithUserName(h, "名", "1", "2000-01-02", "北京"); },
         "POST",
         "u.qv.quorvex.test",
         "/usercenter/update_member.php",
         {{"name", "名"}, {"gender", "1"}, {"birthday", "2000-01-02"}, {"city", "北京"}},
         {}},
        {"name",
         [](auto& h) { return U::updateUserMemberInfoWithUserName(h, "a&b=c"); },
         "POST",
         "u.qv.quorvex.test",
         "/usercenter/update_member.php",
         {{"name", "a&b=c"}},
         {"gender", "city"}},
        {"gender",
         [](auto& h) { return U::updateUserMemberInfoWithGender(h, "2"); },
         "POST",
         "u.qv.quorvex.test",
         "/usercenter/update_member.php",
         {{"gender", "2"}},
         {"name"}},
        {"birthday",
         [](auto& h) { return U::updateUserMemberInfoWithBirthday(h, "1999-09-09"); },
         "POST",
         "u.qv.quorvex.test",
         "/usercenter/update_member.php",
         {{"birthday", "1999-09-09"}},
         {"name"}},
        {"city",
         [](auto& h) { return U::updateUserMemberInfoWithCity(h, "上海"); },
         "POST",
         "u.qv.quorvex.test",
         "/usercenter/update_member.php",
         {{"city", "上海"}},
         {"name"}},
        {"code request",
         [](auto& h) { return U::fetchMessageServiceWithPhone(h, "13800138000"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/bind_phone/request.php",
         {{"phone_no", "13800138000"}, {"udid", "UDID-TEST"}, {"time", "1797127200"}},
         {}},
        {"phone binding",
         [](auto& h) { return U::bindPhoneWithMessageCode(h, "246810"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/bind_phone/bind.php",
         {{"vcode", "246810"}, {"udid", "UDID-TEST"}},
         {}},
        {"follow",
         [](auto& h) { return U::followUserWithUserId(h, "9", "bbs"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/follow.php",
         {{"usercode", "9"}, {"platform", "bbs"}, {"type", "follow"}},
         {}},
        {"unfollow",
         [](auto& h) { return U::unfollowUserWithUserId(h, "9", "bbs"); },
         "GET",
         "u.qv.quorvex.test",
         "/usercenter/follow.php",
         {{"type", "unfollow"}},
         {}},
        {"feedback user",
         [](auto& h) { return U::fetchFeedbackUserExist(h); },
         "GET",
         "feedback.qv.quorvex.test",
         "/api/feedback/userexist",
         {},
         {"appname", "uuid"}},
    };
    // Nothing in the loop advances the clock, which is why the code request near the end expects
    // the same time as the message list at the start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = send(c.call, c.path);
        // The checks below dereference the request, so a row without one ends the whole test here
        // and later rows are not tried.
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, c.method);
        EXPECT_EQ(request->header("Host"), c.host);
        for (const auto& [key, value] : c.sent) EXPECT_EQ(request->param(key), value) << key;
        // Counts keys rather than reading values, so a usercode sent as an empty text is caught
        // too.
        for (const auto& key : c.notSent) EXPECT_EQ(request->params.count(key), 0u) << key;
    }
}

// Makes the four signed calls at the same instant and compares their digests with literal values.
// That works because the arguments, the planted id and the clock are the same in each run;
// changing an input that a digest covers means new literals.
TEST_F(UserCenterApiTest, SignaturesUseTheSentTimeAndTheirSalts) {
    // A quarter of a second tells the two time formats apart: 1797127200.25 is cut to 1797127200
    // where whole seconds are sent. At a whole second, as in the table above, both read the same.
    qvtest::advance(0.25);
    const auto message = send([](auto& h) { return U::fetchUserMessageListWithPage(h, "0"); }, "/message/list/0");
    const auto binding = send([](auto& h) { return U::loginWithUserName(h, "看台老张", "qq", "o", "p", std::nullopt); },
                              "/mobile/binding.php");
    const auto code = send([](auto& h) { return U::fetchMessageServiceWithPhone(h, "13800138000"); },
                           "/usercenter/bind_phone/request.php");
    const auto bind =
        send([](auto& h) { return U::bindPhoneWithMessageCode(h, "246810"); }, "/usercenter/bind_phone/bind.php");
    ASSERT_TRUE(message && binding && code && bind);
    // Whole seconds for the message server and the binding, the fraction for the phone calls.
    EXPECT_EQ(message->param("time"), "1797127200");
    EXPECT_EQ(message->param("sign"), "cb886b49ca2b9dea9dac312c101f5824");
    EXPECT_EQ(binding->param("time"), "1797127200");
    EXPECT_EQ(binding->param("chk"), "1167a66b16cfd2b5055cf9b0fbc281a4");
    EXPECT_EQ(code->param("time"), "1797127200.25");
    EXPECT_EQ(code->param("chk"), "64d6a61e165383a0d2340851e4bb39bd");
    EXPECT_EQ(bind->param("chk"), "c9562fba48a320a68f0d56c18639d567");
}

// The refusal has to come from the status alone, as {} is well-formed JSON and would pass if the
// 403 were ignored. send() does not fit here because it routes a successful reply and expects one.
TEST_F(UserCenterApiTest, RefusedStatusRejects) {
    plain.route("*", "/usercenter/member_info.php", [](const auto&) { return Reply::json("{}", 403); });
    const auto promise = U::fetchUserInfoWithUserId(QVAPIHelper::sharedInstance(), std::nullopt, std::nullopt);
    ASSERT_TRUE(settled(promise));
    EXPECT_FALSE(promise.outcome()->ok());
}

}  // namespace
