/*
 * Runs sign-in, profile loading and sign-out for Weibo, QQ and WeChat with no real app or site:
 * the kits hand back queued answers and the platforms' web APIs are played by the secure loopback
 * server. A test starts an authorisation with a collecting block, then plays the app's return,
 * which queues an answer, hands over a URL and runs the loop. User info that the manager passes on
 * lands in one list. The manager and the kits are shared instances, so their state outlives a
 * single step and the loops here reset what would leak into the next round.
 */
#include "account/AuthorizeManager.h"
#include "core/YHKeychain.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/QQKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using qvtest::Reply;

// The helpers are public because the case table calls them through an AuthorizeManagerTest
// reference; from the derived test class, protected members could not be reached that way.
class AuthorizeManagerTest : public accounttest::ShellTest {
public:
    void SetUp() override {
        ShellTest::SetUp();
        // The same key builds the return URL in weiboReturns, so the registered app and the URL's
        // scheme agree.
        kit::WeiboKit::shared().registerApp(ServiceKeys::value("weiboAppKey"));
        kit::WeChatKit::shared().registerApp(ServiceKeys::value("weChatAppId"));
    }
    // The block holds a bare `this`, so it must not run after the fixture is gone. It appends, so
    // the size of `received` tells how often info was passed on.
    AuthorizeManager::FinishBlock collect() {
        return [this](const authUserInfo& info) { received.push_back(info); };
    }
    AuthorizeManager& manager() { return AuthorizeManager::sharedManager(); }
    // Status 0 plays an accepted authorisation and -1 a refused one. The answer is queued before
    // the URL is handed over, because handling the URL is what picks it up.
    void weiboReturns(int status) {
        kit::WeiboResponse response;
        response.statusCode = status;
        response.userID = "1234";
        response.accessToken = "SECRET-TOKEN";
        kit::WeiboKit::shared().queueResponseForTesting(response);
        manager().weiboHandleOpenURL("wb" + ServiceKeys::value("weiboAppKey") + "://response");
        deliver();
    }
    // The result is LoggedIn even when the token is empty, so a login without a token can be
    // played too. The URL goes straight to the kit here, not through the manager.
    void qqReturns(const std::string& token) {
        kit::QQKit::shared().queueLoginResultForTesting({kit::QQLoginResult::Kind::LoggedIn, token, "OPENQ", false});
        kit::QQKit::shared().handleOpenURL("tencent" + ServiceKeys::value("qqAppId") + "://qzapp");
        deliver();
    }
    void weChatReturns(std::optional<std::string> code) {
        kit::WeChatResponse response;
        response.code = std::move(code);
        kit::WeChatKit::shared().queueResponseForTesting(response);
        manager().weiXinHandleOpenURL(ServiceKeys::value("weChatAppId") + "://oauth");
        deliver();
    }
    // Runs what the kits posted, well within a toast's time on screen.
    static void deliver() {
        fnd::RunLoop::main().runUntilIdle();
        // Moves the manual clock a little, so that a toast raised by the answer can still be read
        // afterwards.
        qvtest::advance(0.3);
    }
    bool waitForRequests(qvtest::LoopbackServer& server, std::size_t count) {
        return qvtest::runUntil([&] { return server.requestCount() >= count; }) && qvtest::waitForLoadsToEnd();
    }

    std::vector<authUserInfo> received;
};

TEST_F(AuthorizeManagerTest, TypePerPlatformAndOutcome) {
    // `type` is what currentAuthType() must give after the run: 1 for Weibo, 2 for QQ and 3 for
    // WeChat while nothing was accepted, and 0 once an answer was.
    struct Case {
        const char* name;
        std::function<void(AuthorizeManagerTest&)> run;
        long long type;
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"Weibo started", [](auto& t) { t.manager().authWeiboRequestWithBlock(t.collect()); }, 1, ""},
        {"Weibo refused",
         [](auto& t) {
             t.manager().authWeiboRequestWithBlock(t.collect());
             t.weiboReturns(-1);
         },
         1, "未绑定微博"},
        {"Weibo accepted",
         [](auto& t) {
             t.manager().authWeiboRequestWithBlock(t.collect());
             t.weiboReturns(0);
         },
         0, ""},
        {"QQ started", [](auto& t) { t.manager().authQQRequestWithBlock(t.collect()); }, 2, ""},
        {"QQ without token",
         [](auto& t) {
             // A login without a token is not an acceptance: the type stays 2, and unlike a Weibo
             // refusal it shows no toast.
             t.manager().authQQRequestWithBlock(t.collect());
             t.qqReturns("");
         },
         2, ""},
        {"QQ with token",
         [](auto& t) {
             t.manager().authQQRequestWithBlock(t.collect());
             t.qqReturns("T");
         },
         0, ""},
        {"WeChat missing",
         [](auto& t) {
             // 4 is a type that none of the three requests sets, so finding it again shows that a
             // request without the WeChat app leaves the type alone.
             t.manager().setAuthType(4);
             t.manager().authWeiXinRequestWithBlock(t.collect());
         },
         4, "未安装微信APP,请用其他方式登录!"},
        {"WeChat started",
         [](auto& t) {
             kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
             t.manager().authWeiXinRequestWithBlock(t.collect());
         },
         3, ""},
        {"WeChat answered",
         [](auto& t) {
             kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
             t.manager().authWeiXinRequestWithBlock(t.collect());
             t.weChatReturns("CODE");
         },
         0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The type, the installed flag and the toast would otherwise carry over from the case
        // before.
        manager().resetForTesting();
        kit::WeChatKit::shared().setWXAppInstalledForTesting(false);
        ui::Toast::resetForTesting();
        c.run(*this);
        deliver();
        EXPECT_EQ(manager().currentAuthType(), c.type);
        EXPECT_EQ(toast(), c.toast);
        // An accepted answer can start a profile request; it must end here, or its outcome could
        // fall into the next case.
        qvtest::waitForLoadsToEnd();
    }
}

TEST_F(AuthorizeManagerTest, TheShellHandsReturningUrlsToTheKitOfTheType) {
    const std::string weiboUrl = "wb" + ServiceKeys::value("weiboAppKey") + "://response";
    manager().authWeiboRequestWithBlock(collect());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A refused authorisation leaves the type at Weibo: the next return still goes there.
        ui::Toast::resetForTesting();
        kit::WeiboResponse refused;
        refused.statusCode = -1;
        kit::WeiboKit::shared().queueResponseForTesting(refused);
        EXPECT_TRUE(shell->applicationOpenURLSourceApplicationAnnotation(ui::Application::sharedApplication(), weiboUrl,
                                                                         "", nullptr));
        deliver();
        EXPECT_EQ(toast(), "未绑定微博");
    }
    kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
    manager().authWeiXinRequestWithBlock(collect());
    // The same Weibo URL is now turned down: the type in force chooses the kit, not the URL's
    // scheme.
    EXPECT_FALSE(shell->applicationOpenURLSourceApplicationAnnotation(ui::Application::sharedApplication(), weiboUrl,
                                                                      "", nullptr));
    qvtest::waitForLoadsToEnd();
}

TEST_F(AuthorizeManagerTest, WeiboProfileGivesTheIdAsTextAndKeepsTheTokenInTheKeychain) {
    // The id is a JSON number above the 32-bit range (4294967295), so its text comes out right
    // only if it is read at a wider size.
    secure.route("GET", "/2/users/show.json", [](const auto&) {
        return Reply::json(R"({"id":5678901234,"name":"微博球迷","profile_image_url":"http://img/w.png"})");
    });
    manager().authWeiboRequestWithBlock(collect());
    // Captured from before the answer until the profile has arrived, so that a token written to
    // the console at any step between would be found.
    testing::internal::CaptureStderr();
    weiboReturns(0);
    ASSERT_TRUE(qvtest::runUntil([&] { return !received.empty(); }));
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(received[0].infoUid, "5678901234");
    EXPECT_EQ(received[0].infoUsername, "微博球迷");
    EXPECT_EQ(received[0].infoUsericon, "http://img/w.png");
    EXPECT_EQ(received[0].infoPlantname, "sina");
    EXPECT_EQ(received[0].infoUnionid, "");
    const auto request = secure.lastRequest("/2/users/show.json");
    ASSERT_TRUE(request);
    // The request asks for the user id of the kit's answer, 1234, while infoUid above is the id in
    // the profile's reply.
    EXPECT_EQ(request->param("uid"), "1234");
    EXPECT_EQ(request->param("access_token"), "SECRET-TOKEN");
    EXPECT_EQ(console.find("SECRET-TOKEN"), std::string::npos);
    EXPECT_EQ(AuthorizeManager::platformToken("sina"), "SECRET-TOKEN");
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("sina"));
}

TEST_F(AuthorizeManagerTest, QQUserInfoNeedsNameAndAvatar) {
    kit::QQKit::shared().setQQInstalledForTesting(true);
    // The failing round comes first: `received` is not cleared between rounds, so it must hold 0
    // entries after it and 1 after the complete one.
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        kit::QQKit::shared().setUserInfoResponseForTesting(
            {complete ? 0 : 100030,
             complete ? fnd::Json{{"nickname", "QQ球迷"}, {"figureurl_qq_1", "http://q/1.png"}} : fnd::Json::object(),
             ""});
        manager().authQQRequestWithBlock(collect());
        testing::internal::CaptureStderr();
        qqReturns("QQ-SECRET");
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(console.find("QQ-SECRET"), std::string::npos);
        EXPECT_EQ(received.size(), complete ? 1u : 0u);
    }
    // The id is the open id of the login, as the user info holds none; the value kept for "qq" is
    // that open id too, not the access token.
    EXPECT_EQ(received[0].infoUid, "OPENQ");
    EXPECT_EQ(received[0].infoUsername, "QQ球迷");
    EXPECT_EQ(AuthorizeManager::platformToken("qq"), "OPENQ");
}

TEST_F(AuthorizeManagerTest, WeChatExchangeAndProfile) {
    kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
    // The token contains an ampersand on purpose. Put into the query unescaped, it would end the
    // parameter, and the server would read "A" instead of "A&1".
    secure.route("GET", "/sns/oauth2/access_token",
                 [](const auto&) { return Reply::json(R"({"access_token":"A&1","openid":"WX"})"); });
    secure.route("GET", "/sns/userinfo", [](const auto&) {
        return Reply::json(R"({"nickname":"微信球迷","openid":"WX","headimgurl":"http://w/h.png"})");
    });
    manager().authWeiXinRequestWithBlock(collect());
    weChatReturns("CODE");
    ASSERT_TRUE(qvtest::runUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].infoPlantname, "weixin");
    EXPECT_EQ(received[0].infoUnionid, "");
    EXPECT_EQ(received[0].infoUid, "WX");
    const auto exchange = secure.lastRequest("/sns/oauth2/access_token");
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->param("code"), "CODE");
    EXPECT_EQ(exchange->param("grant_type"), "authorization_code");
    EXPECT_EQ(exchange->params.count("appname"), 0u);
    const auto profile = secure.lastRequest("/sns/userinfo");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->param("access_token"), "A&1");
}

TEST_F(AuthorizeManagerTest, WeChatFailuresToastAndPassNothingOn) {
    kit::WeChatKit::shared().setWXAppInstalledForTesting(true);
    // Pairs of token reply and profile reply: a refused code, a refused profile, and a profile
    // without an avatar. With no profile given, the route answers an empty object.
    const std::vector<std::pair<const char*, const char*>> profiles = {
        {R"({"errcode":40029})", nullptr},
        {R"({"access_token":"A","openid":"WX"})", R"({"errcode":1})"},
        {R"({"access_token":"A","openid":"WX"})", R"({"nickname":"无头像","openid":"WX"})"}};
    for (const auto& [token, profile] : profiles) {
        SCOPED_TRACE(token);
        // The wait below ends at the first toast on screen, so one left from the last round would
        // end it too early.
        ui::Toast::resetForTesting();
        const std::string tokenReply = token;
        const std::string profileReply = profile ? profile : "{}";
        secure.route("GET", "/sns/oauth2/access_token", [tokenReply](const auto&) { return Reply::json(tokenReply); });
        secure.route("GET", "/sns/userinfo", [profileReply](const auto&) { return Reply::json(profileReply); });
        manager().authWeiXinRequestWithBlock(collect());
        weChatReturns("CODE");
        ASSERT_TRUE(qvtest::runUntil([&] { return !toast().empty(); }));
        EXPECT_EQ(toast(), "登录失败！请重试！");
        qvtest::waitForLoadsToEnd();
    }
    // Checked once after the loop: the list only grows, so an entry from an earlier round would
    // still be here.
    EXPECT_TRUE(received.empty());
}

TEST_F(AuthorizeManagerTest, SignOutAnswersPerPlatform) {
    std::vector<std::string> answers;
    const auto collectAnswer = [&answers](const std::string& text) { answers.push_back(text); };
    manager().authLogoutWithToken("", "qq", collectAnswer);
    manager().authLogoutWithToken("", "weixin", collectAnswer);
    // QQ and WeChat answer within the call itself, even for an empty token, so no loop run is
    // needed before this check.
    EXPECT_EQ(answers, (std::vector<std::string>{"退出成功", "退出成功"}));
    manager().authLogoutWithToken("W-TOKEN", "sina", collectAnswer);
    // Weibo answers later through the run loop: the count is still 2 right after the call, and the
    // third answer comes with settle().
    EXPECT_EQ(answers.size(), 2u);
    settle();
    EXPECT_EQ(answers.back(), "退出成功");
    EXPECT_EQ(kit::WeiboKit::shared().loggedOutTokens(), std::vector<std::string>{"W-TOKEN"});
    // The error carries no code or text; that one is set at all is enough to turn the answer into
    // a failure.
    kit::WeiboKit::shared().setLogOutErrorForTesting(fnd::Error{});
    manager().authLogoutWithToken("W-TOKEN", "sina", collectAnswer);
    settle();
    EXPECT_EQ(answers.back(), "退出失败");
}

TEST_F(AuthorizeManagerTest, AnOlderTokenInTheUserDefaultsMovesToTheKeychain) {
    fnd::UserDefaults::standard().setString("OLD-TOKEN", "sina");
    EXPECT_EQ(AuthorizeManager::platformToken("sina"), "OLD-TOKEN");
    EXPECT_FALSE(fnd::UserDefaults::standard().stringForKey("sina"));
    // The first read removed the entry from the user defaults, so this second read can only be
    // served from the place it was moved to.
    EXPECT_EQ(AuthorizeManager::platformToken("sina"), "OLD-TOKEN");
    EXPECT_FALSE(AuthorizeManager::platformToken("qq"));
}

}  // namespace
