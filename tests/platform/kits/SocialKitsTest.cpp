/*
 * Runs the WeChat, QQ and Weibo kits through their round trip: a request goes out, a scripted
 * reply is queued, and opening a URL with the app's own scheme hands that reply to a delegate. The
 * receivers below turn callbacks into lists, so that content and order can be compared at once.
 * Delegates are checked after the main run loop has been drained.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/kits/QQKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct WeChatReceiver : kit::WeChatDelegate {
    std::vector<kit::WeChatResponse> responses;
    void onResp(const kit::WeChatResponse& response) override { responses.push_back(response); }
};

// Writes its callbacks into one list, which makes the order between different callbacks visible.
// The user info is kept apart because it is JSON.
struct QQReceiver : kit::QQSessionDelegate {
    std::vector<std::string> events;
    fnd::Json userInfo;
    void tencentDidLogin() override { events.push_back("login"); }
    void tencentDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "failed"); }
    void tencentDidNotNetWork() override { events.push_back("offline"); }
    void getUserInfoResponse(const kit::QQAPIResponse& response) override {
        events.push_back("userinfo");
        userInfo = response.jsonResponse;
    }
};

struct WeiboReceiver : kit::WeiboDelegate, kit::WeiboWebRequestDelegate {
    std::vector<std::string> events;
    void didReceiveWeiboRequest(const kit::WeiboRequest&) override { events.push_back("request"); }
    void didReceiveWeiboResponse(const kit::WeiboResponse& r) override {
        // With an empty token the text ends in a blank, so status -1 gives "response -1 ".
        events.push_back("response " + std::to_string(r.statusCode) + " " + r.accessToken);
    }
    void weiboRequestDidFinishLoading(const std::string& tag, const std::string&) override {
        events.push_back("finished " + tag);
    }
    void weiboRequestDidFail(const std::string& tag, const fnd::Error&) override { events.push_back("failed " + tag); }
};

}  // namespace

TEST(WeChatKitTest, RequestsNeedTheAppAndResponsesComeBackThroughItsURL) {
    auto& kit = kit::WeChatKit::shared();
    kit.registerApp("wx0123456789abcdef");
    // Refused while the app is not installed, and not recorded either: after the second, accepted
    // request the list holds one entry.
    EXPECT_FALSE(kit.sendAuthReq({"snsapi_userinfo", "quorvex"}));
    kit.setWXAppInstalledForTesting(true);
    EXPECT_TRUE(kit.sendAuthReq({"snsapi_userinfo", "quorvex"}));
    ASSERT_EQ(kit.sentRequests().size(), 1u);
    EXPECT_EQ(std::get<kit::WeChatAuthRequest>(kit.sentRequests()[0]).state, "quorvex");

    auto receiver = std::make_shared<WeChatReceiver>();
    kit.queueResponseForTesting({kit::WeChatResponse::Kind::Auth, 0, "", std::string("CODE"), "quorvex"});
    // A URL with a foreign scheme is turned down and leaves the queued response in place for the
    // next call.
    EXPECT_FALSE(kit.handleOpenURL("wb1://x", receiver));
    EXPECT_TRUE(kit.handleOpenURL("wx0123456789abcdef://oauth?code=CODE", receiver));
    // handleOpenURL has already answered true, but the delegate hears of the response only when
    // the loop runs.
    EXPECT_TRUE(receiver->responses.empty());
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(receiver->responses.size(), 1u);
    EXPECT_EQ(receiver->responses[0].code, "CODE");
}

TEST(QQKitTest, LoginResultFillsTheAuthorisationAndTellsItsDelegate) {
    auto receiver = std::make_shared<QQReceiver>();
    const auto oauth = kit::QQOAuth::create("100424468", receiver);
    oauth->authorize({"get_user_info", "get_simple_userinfo"});
    // User info needs a login first; the same call succeeds below once the token and open id are
    // filled in.
    EXPECT_FALSE(oauth->getUserInfo());
    auto& kit = kit::QQKit::shared();
    // Login results are used in the order queued, one for each URL accepted. The foreign scheme
    // below uses none, so the first accepted URL yields the cancellation and the second the login.
    kit.queueLoginResultForTesting({kit::QQLoginResult::Kind::NotLoggedIn, "", "", true});
    kit.queueLoginResultForTesting({kit::QQLoginResult::Kind::LoggedIn, "TOKEN", "OPENID", false});
    EXPECT_FALSE(kit.handleOpenURL("tencent999://x"));
    EXPECT_TRUE(kit.handleOpenURL("tencent100424468://qzapp"));
    EXPECT_TRUE(kit.handleOpenURL("tencent100424468://qzapp"));
    // Token and open id are readable before the loop is drained, so code may go on to
    // getUserInfo() without waiting for the delegate.
    EXPECT_EQ(oauth->accessToken(), "TOKEN");
    EXPECT_EQ(oauth->openId(), "OPENID");
    kit.setUserInfoResponseForTesting({0, {{"nickname", "小明"}}, ""});
    EXPECT_TRUE(oauth->getUserInfo());
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(receiver->events, (std::vector<std::string>{"cancelled", "login", "userinfo"}));
    EXPECT_EQ(receiver->userInfo["nickname"], "小明");
}

TEST(WeiboKitTest, ResponsesAndSignOutReachTheirDelegates) {
    auto& kit = kit::WeiboKit::shared();
    kit.registerApp("3921700954");
    auto receiver = std::make_shared<WeiboReceiver>();
    EXPECT_TRUE(kit.sendRequest({"http://quorvex.test/wb", "all", nullptr}));
    // Only the status is set; the access token stays empty, which the expected event text relies
    // on.
    kit::WeiboResponse response;
    response.statusCode = -1;
    kit.queueResponseForTesting(response);
    kit.queueRequestForTesting({});
    EXPECT_TRUE(kit.handleOpenURL("wb3921700954://response", receiver));
    EXPECT_TRUE(kit.handleOpenURL("wb3921700954://request", receiver));
    kit.logOutWithToken("T", receiver, "user1");
    // Set between two equal sign-outs, before the loop runs: the first still finishes and the
    // second fails, so each outcome is fixed at its call. The tag tells the delegate which request
    // is meant.
    kit.setLogOutErrorForTesting(fnd::Error{"WeiboSDKErrorDomain", -1, "x", nullptr});
    kit.logOutWithToken("T", receiver, "user1");
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(receiver->events,
              (std::vector<std::string>{"response -1 ", "request", "finished user1", "failed user1"}));
    EXPECT_EQ(kit.sentRequests()[0].scope, "all");
}
