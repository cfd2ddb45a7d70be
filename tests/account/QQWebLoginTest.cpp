/*
 * Takes the two QQ web login pages through a faked authorisation round trip. The authorise request
 * is redirected to the page's own redirect_uri with a code; the page stops that navigation,
 * requests the address itself and passes the decoded answer to its delegate. AuthQQWebview hands
 * over separate decoded strings, QVAuthQQWebViewController the whole JSON value. Most tests use a
 * recording delegate, and those about stored logins put a real login page underneath. Routes have
 * to be set before a page is pushed, because the push starts the round trip.
 */
#include "account/AuthQQDelegate.h"
#include "account/AuthQQWebview.h"
#include "account/QVAuthQQWebViewController.h"
#include "account/QVLoginOpenID.h"
#include "account/UserLoginStore.h"
#include "account/UserLoginViewController.h"
#include "net/QVAccount.h"
#include "core/YHKeychain.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/web/WebView.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <vector>

namespace {

using qvtest::Reply;

struct Received {
    std::string username, usericon, openid;
    // Optional, so that a reply without act stays distinct from one with an empty act.
    std::optional<std::string> act;
};

// Implements both delegate interfaces, so one object can be given to either page; the two lists
// show which callback ran. Arguments are copied, since they arrive by reference.
class RecordingDelegate : public AuthQQDelegate, public QVAuthQQWebViewDelegate {
public:
    void authQQdelegateWith(const std::string& username, const std::string& usericon, const std::string& openid,
                            const std::optional<std::string>& act) override {
        older.push_back({username, usericon, openid, act});
    }
    void authorizationWithWebViewValue(ui::WebView&, const fnd::Json& value) override { current.push_back(value); }
    std::vector<Received> older;
    std::vector<fnd::Json> current;
};

class QQWebLoginTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Stored before a page opens, so the udid sent with the exchange is a known value.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UDID-TEST"));
        // QQ sends the user back to the user centre with a code and the state.
        secure.route("GET", "/oauth2.0/authorize", [](const qvtest::ReceivedRequest& request) {
            // The code is appended with "&", which relies on redirect_uri already having a query.
            // The state is echoed, so a check on it later shows what the page itself sent.
            return Reply::redirect(request.param("redirect_uri") + "&code=C0DE&state=" + request.param("state"));
        });
    }
    // Answers on both servers, so a test does not depend on whether the page asks over http or
    // https. A body starting with "{" goes out as JSON and anything else as text. The body must
    // not be empty, because its first character is read.
    void answerOAuth(std::string body, double delay = 0, int status = 200) {
        for (auto* server : {&plain, &secure})
            server->route("GET", "/usercenter/oauth/index.php", [body, delay, status](const auto&) {
                Reply reply = body.front() == '{' ? Reply::json(body, status) : Reply::text(body, status);
                reply.delaySeconds = delay;
                return reply;
            });
    }
    // Collects from both servers, the plain one first, so the order is not the order of arrival
    // when both were asked.
    std::vector<qvtest::ReceivedRequest> oauthRequests() const {
        std::vector<qvtest::ReceivedRequest> found;
        for (const auto* server : {&plain, &secure})
            for (const auto& request : server->requests())
                if (request.path == "/usercenter/oauth/index.php") found.push_back(request);
        return found;
    }
    // The delegate is set before the push, so it is in place for whatever the first load brings.
    template <typename Page>
    std::shared_ptr<Page> open(const std::shared_ptr<RecordingDelegate>& delegate) {
        auto page = ui::ViewController::create<Page>();
        page->setDelegate(delegate);
        push(page);
        return page;
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(QQWebLoginTest, LinkPolicyAsksTheUserCentreItself) {
    answerOAuth(R"({"status":"success"})");
    const struct {
        const char* url;
        bool loads;
        bool withDeviceId;
    } cases[] = {
        {"https://qqconnect.quorvex.test/oauth2.0/show?which=Login", true, false},
        {"http://www.qv.quorvex.test/", true, false},
        {"http://u.qv.quorvex.test/usercenter/oauth/index.php?client=ios&code=1&state=test", false, true},
        {"http://u.qv.quorvex.test/usercenter/oauth/other.php?x=1", false, false},
    };
    const auto older = open<AuthQQWebview>(delegate);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const fnd::UrlRequest request(*fnd::Url::parse(c.url));
        EXPECT_EQ(older->webViewShouldStartLoadWithRequestNavigationType(*older->webView(), request,
                                                                         ui::WebViewNavigationType::LinkClicked),
                  c.loads);
    }
    qvtest::waitForLoadsToEnd();
    std::size_t withCode = 0;
    for (const auto& asked : oauthRequests()) {
        // Opening the page already ran its own round trip with code C0DE. Counting code 1 alone
        // leaves the request caused by the table above.
        if (asked.param("code") != "1") continue;
        ++withCode;
        EXPECT_EQ(asked.params.count("udid"), 1u);
        EXPECT_EQ(asked.param("udid"), "UDID-TEST");
    }
    EXPECT_EQ(withCode, 1u);
    // No route answers other.php; its arrival at a server is enough to show that the page asked
    // for it in place of the web view.
    bool otherPageAsked = false;
    for (const auto* server : {&plain, &secure})
        for (const auto& request : server->requests()) otherPageAsked |= request.path == "/usercenter/oauth/other.php";
    EXPECT_TRUE(otherPageAsked);
}

TEST_F(QQWebLoginTest, OlderPageHandsTheSiteUserOverAndCloses) {
    // The values are percent-encoded inside the JSON and the page must decode them: "OPEN%2FQQ"
    // has to reach the delegate as "OPEN/QQ", and the encoded bytes of the name as 看台老张.
    answerOAuth(R"({"bbs_username":"%E7%9C%8B%E5%8F%B0%E8%80%81%E5%BC%A0","figureurl":"http%3A%2F%2Fimg%2Fa.png",)"
                R"("openid":"OPEN%2FQQ","act":"bind_phone","title":"欢迎"})");
    const auto page = open<AuthQQWebview>(delegate);
    ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->older.empty(); }));
    settle();
    EXPECT_EQ(delegate->older[0].username, "看台老张");
    EXPECT_EQ(delegate->older[0].usericon, "http://img/a.png");
    EXPECT_EQ(delegate->older[0].openid, "OPEN/QQ");
    EXPECT_EQ(delegate->older[0].act, "bind_phone");
    EXPECT_EQ(depth(), 1u);
    const auto asked = oauthRequests();
    // One request and no more: the web view must not load the same address as well, since an OAuth
    // code is good for one exchange.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("code"), "C0DE");
    EXPECT_EQ(asked[0].param("state"), "test");
    EXPECT_EQ(asked[0].param("client"), "ios");
}

TEST_F(QQWebLoginTest, OlderPageShowsAnAnswerThatIsNoDictionary) {
    // The text does not start with "{", so it is sent as plain text and cannot be read as a
    // dictionary.
    answerOAuth("<html><body>授权失败</body></html>");
    const auto page = open<AuthQQWebview>(delegate);
    ASSERT_TRUE(qvtest::runUntil([&] {
        // Two requests are expected here: the page's own, and a second one when the web view loads
        // the address so that the user can read the answer.
        return oauthRequests().size() == 2 && !page->webView()->isLoading() &&
               page->webView()->pageContent().find("授权失败") != std::string::npos;
    }));
    EXPECT_TRUE(delegate->older.empty());
    EXPECT_EQ(top(), page);
}

TEST_F(QQWebLoginTest, OlderPageTakesOnlyANamedSiteUserAsALogin) {
    // An error status wins even when name and openid are both present. Without a status, an empty
    // reply and one that lacks the openid are both refused with the general text.
    const struct {
        const char* body;
        const char* toast;
    } cases[] = {
        {R"({"status":"error","info":"授权已过期","bbs_username":"a","openid":"b"})", "授权已过期"},
        {"{}", "登录失败"},
        {R"({"bbs_username":"a"})", "登录失败"},
    };
    // An earlier login that a failed attempt has to leave exactly as it is, together with the open
    // id set below.
    const fnd::Json store = {{UserLoginStore::kShortTimeName, "球迷小王"}, {UserLoginStore::kUdid, "UDID-TEST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ui::Toast::resetForTesting();
        UserLoginStore::write(store);
        setQVLoginOpenID(std::string("EARLIER"));
        answerOAuth(c.body);
        // QQ's page shows again after the reload and waits for the user.
        auto authorized = std::make_shared<std::atomic<int>>(0);
        // The first request is redirected with a code, later ones get a plain page. If it
        // redirected every time, the reload after the failure would start another exchange and the
        // page would go round without end.
        secure.route("GET", "/oauth2.0/authorize", [authorized](const qvtest::ReceivedRequest& request) {
            return ++*authorized == 1 ? Reply::redirect(request.param("redirect_uri") + "&code=C0DE&state=test")
                                      : Reply::text("<html>QQ登录</html>");
        });
        const auto login = ui::ViewController::create<UserLoginViewController>();
        push(login);
        const auto page = ui::ViewController::create<AuthQQWebview>();
        page->setDelegate(std::static_pointer_cast<AuthQQDelegate>(login));
        push(page);
        // Waits for both signs of a handled failure, the reload and the toast, as either may come
        // first.
        ASSERT_TRUE(qvtest::runUntil([&] { return *authorized == 2 && !toast().empty(); }));
        settle();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(top(), page);
        EXPECT_EQ(accounttest::loginStore(), store);
        EXPECT_EQ(QVLoginOpenID(), "EARLIER");
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        // Ends what is still loading before the next case replaces the routes and rewrites the
        // store.
        qvtest::waitForLoadsToEnd();
        settle();
    }
}

TEST_F(QQWebLoginTest, OlderPageLoginTakesTheAvatarFromTheSignInCookies) {
    for (auto* server : {&plain, &secure})
        server->route("GET", "/usercenter/oauth/index.php", [](const auto&) {
            // The figureurl in the body differs from the one in the cookies below, so the avatar
            // found at the end tells which source was used.
            Reply reply = Reply::json(R"({"bbs_username":"kantai","figureurl":"http%3A%2F%2Fignored","openid":"OPENQQ"})");
            for (const char* cookie : {"Example_auth=token; Domain=.qv.quorvex.test; Path=/",
                                       "bbs_username=kantai; Domain=.qv.quorvex.test; Path=/",
                                       "figureurl=http%3A%2F%2Fimg%2Fa.png; Domain=.qv.quorvex.test; Path=/",
                                       "openid=OPENQQ; Domain=.qv.quorvex.test; Path=/"})
                reply.headers.emplace_back("Set-Cookie", cookie);
            return reply;
        });
    const auto login = ui::ViewController::create<UserLoginViewController>();
    push(login);
    const auto page = ui::ViewController::create<AuthQQWebview>();
    page->setDelegate(std::static_pointer_cast<AuthQQDelegate>(login));
    push(page);
    // Depth 1 means that both the web page and the login page beneath it have closed.
    ASSERT_TRUE(qvtest::runUntil([&] { return depth() == 1; }));
    settle();
    EXPECT_TRUE(QVAccount::isLogined());
    EXPECT_EQ(QVAccount::sharedInstance().iconURL(), "http://img/a.png");
    // The stored login must carry the same decoded avatar as the account, so the two cannot
    // disagree later.
    const auto store = accounttest::loginStore();
    EXPECT_EQ(store[UserLoginStore::kOpenpic], "http://img/a.png");
    EXPECT_EQ(store[UserLoginStore::kOpenID], "OPENQQ");
    EXPECT_EQ(QVLoginOpenID(), "OPENQQ");
}

TEST_F(QQWebLoginTest, SlowExchangeLeavesTheMainLoopFreeAndStillAnswersAfterBack) {
    // The answer is held for one second, longer than the 0.2 seconds the test spends checking the
    // main loop.
    answerOAuth(R"({"bbs_username":"a","figureurl":"b","openid":"c"})", 1.0);
    open<AuthQQWebview>(delegate);
    ASSERT_TRUE(qvtest::runUntil([&] { return !oauthRequests().empty(); }));
    int fired = 0;
    const auto timer = fnd::Timer::scheduled(0.1, false, [&fired](fnd::Timer&) { ++fired; });
    // The timer is due after 0.1 seconds and fires only if the loop is running. With the delegate
    // still empty, that happened while the exchange was pending; a blocking request would have
    // held it up.
    qvtest::advance(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(delegate->older.empty());
    // The user goes back before the answer comes. The result of open() was not kept, so the test
    // itself does not hold the page, and the delegate must still be told.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->older.empty(); }));
    EXPECT_EQ(delegate->older[0].openid, "c");
}

TEST_F(QQWebLoginTest, CurrentPageHandsTheReplyToItsDelegate) {
    answerOAuth(R"({"status":"success","openid":"OPENQQ"})");
    open<QVAuthQQWebViewController>(delegate);
    ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->current.empty(); }));
    settle();
    // The reply is passed on as parsed JSON, and the page closes afterwards, as the older one
    // does.
    EXPECT_EQ(delegate->current[0]["openid"], "OPENQQ");
    EXPECT_EQ(depth(), 1u);
}

TEST_F(QQWebLoginTest, CurrentPageReloadsAfterAFailure) {
    // A reply that cannot be parsed gets a fixed text, while a server error shows the user_error
    // from its body.
    const struct {
        const char* body;
        int status;
        const char* toast;
    } cases[] = {{"not json", 200, "授权失败，数据格式不正确"}, {R"({"user_error":"服务繁忙"})", 500, "服务繁忙"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ui::Toast::resetForTesting();
        answerOAuth(c.body, 0, c.status);
        // QQ's page shows again after the reload and waits for the user.
        auto authorized = std::make_shared<std::atomic<int>>(0);
        secure.route("GET", "/oauth2.0/authorize", [authorized](const qvtest::ReceivedRequest& request) {
            return ++*authorized == 1 ? Reply::redirect(request.param("redirect_uri") + "&code=C0DE&state=test")
                                      : Reply::text("<html>QQ登录</html>");
        });
        const auto page = open<QVAuthQQWebViewController>(delegate);
        // The count of 2 proves that QQ's page was requested again after the failure, and the
        // toast that the user was told why.
        ASSERT_TRUE(qvtest::runUntil([&] { return *authorized == 2 && !toast().empty(); }));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(delegate->current.empty());
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        qvtest::waitForLoadsToEnd();
        settle();
    }
}

}  // namespace
