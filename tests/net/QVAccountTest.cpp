/*
 * Runs the account singleton against a loopback server that plays the www, user centre and
 * guessing hosts. Sign-in state comes from cookies: a reply puts them in the shared store, the
 * account reads them from there and posts notifications, which the fixture records in order. The
 * tests follow that path through sign-in, profile and balance fetches, logout, and replies that
 * arrive after logout. Cookie store, host table, environment and account are shared by the
 * process, so a test that changes the host table must also put it back.
 */
#include "account/QVUserInfo.h"
#include "coins/QVUserMoney.h"
#include "core/HostTable.h"
#include "core/YHKeychain.h"
#include "net/QVAccount.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/net/Reachability.h"
#include "net/RequsetManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using nettest::Results;
using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

// Routes the site's hosts to the loopback server and records the account's notifications while a
// test runs. The seen and objects lists grow together, so objects[i] is the payload of the
// notification named in seen[i].
class QVAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every site host (www, user centre, guessing) reaches the loopback server.
        const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        // A simulated WiFi status keeps the requests independent of the network state of the
        // machine running the tests.
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        for (const char* name : {QVAccount::kQVUserDidLoginNotification, QVAccount::kQVUserDidLogoutNotification,
                                 QVAccount::kQVUserDidBindPhone, QVAccount::kQVUserDidFetchUserInfo,
                                 QVAccount::kQVUserDidFetchUserMoney})
            fnd::NotificationCenter::defaultCenter().addObserver(this, name, [this](const fnd::Notification& n) {
                // Names are kept in order of arrival, which lets a test compare the whole sequence
                // as well as count one name.
                seen.push_back(n.name);
                objects.push_back(n.object);
            });
    }
    void TearDown() override {
        // The observer blocks capture this, so they must go before the fixture does; a later
        // notification would otherwise call into a destroyed object.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        unsetenv("QUORVEX_CONNECT_TO");
    }
    // The site's reply sets these cookies in the shared store.
    void signInWith(std::vector<std::string> setCookies) {
        // The cookie list is captured by value because the route handler outlives this call's
        // argument.
        server.route("GET", "/login", [setCookies](const auto&) {
            Reply reply = Reply::json("{}");
            // One header per cookie: Set-Cookie lines cannot be merged into a single header the
            // way other repeated headers can.
            for (const auto& cookie : setCookies) reply.headers.emplace_back("Set-Cookie", cookie);
            return reply;
        });
        Results results;
        // The request goes out under the www name, not the loopback address, so that the cookie
        // store accepts a Domain of .qv.quorvex.test for it.
        RequsetManager::requestFeedBackBlock(results.block(), "http://www.qv.quorvex.test/login");
        ASSERT_TRUE(results.waitFor(1));
        ASSERT_EQ(results.at(0).flag, 1);
    }
    long count(const std::string& name) const { return std::count(seen.begin(), seen.end(), name); }

    // Pumps the loop for up to 10 seconds and returns false on a timeout, so callers assert on it
    // before they read outcome().
    template <typename T>
    static bool waitFor(const fnd::Promise<T>& promise) {
        return qvtest::runUntil([&] { return promise.isSettled(); }, 10.0);
    }

    LoopbackServer server;
    std::vector<std::string> seen;
    std::vector<std::any> objects;
};

TEST_F(QVAccountTest, CookiesSetByTheSiteSignInAndFillTheFields) {
    // The two auth cookies differ in path, so the store keeps both, and two login notifications
    // are expected. The user name is percent-encoded twice: %25E5 decodes to %E5, and a second
    // pass gives the UTF-8 bytes of the name. "o%2F1" becomes "o/1", while the malformed escape in
    // "bad%zz" must leave the icon URL empty.
    signInWith({"Example_auth=a1; Domain=.qv.quorvex.test; Path=/",
                "Example_auth=a2; Domain=.qv.quorvex.test; Path=/login",
                "bbs_username=%25E5%25BC%25A0%25E4%25B8%2589; Domain=.qv.quorvex.test; Path=/",
                "openid=o%2F1; Domain=.qv.quorvex.test; Path=/", "figureurl=bad%zz; Domain=.qv.quorvex.test; Path=/"});
    EXPECT_TRUE(QVAccount::isLogined());
    auto& account = QVAccount::sharedInstance();
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 2);
    EXPECT_EQ(account.userName(), "张三");
    EXPECT_EQ(account.openId(), "o/1");
    EXPECT_EQ(account.iconURL(), "");

    // A stored profile takes precedence over the name from the cookie.
    account.setUserInfo(QVUserInfo::fromDictionary({{"username", "李四"}, {"phone", "138"}, {"title", "VIP"}}));
    EXPECT_EQ(account.userName(), "李四");
    account.setUserMoney(QVUserMoney::fromDictionary({{"gold", "5"}}));
    account.setPhone("139");
    // The profile set above already carried phone 138. A count of one after setPhone("139") shows
    // that the two steps together post a single binding notification.
    EXPECT_EQ(count(QVAccount::kQVUserDidBindPhone), 1);

    account.logout();
    EXPECT_FALSE(QVAccount::isLogined());
    EXPECT_EQ(count(QVAccount::kQVUserDidLogoutNotification), 1);
    // Nothing of the previous user stays behind for the next one.
    EXPECT_EQ(account.userName(), std::nullopt);
    // After logout the text fields are empty strings, while the user name is an empty optional.
    // Code that tests for a missing name has to keep the two apart.
    EXPECT_EQ(account.openId(), "");
    EXPECT_EQ(account.phone(), "");
    EXPECT_EQ(account.title(), "");
    EXPECT_FALSE(account.userMoney());
    EXPECT_FALSE(account.userInfo());
    // Reading the store again must find no auth cookie. The count stays at the two from before the
    // logout, which shows that logout removed the cookies as well as the fields.
    account.checkHTTPCookieStorage();
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 2);
}

TEST_F(QVAccountTest, AuthCookieOnAnotherDomainIsNotASignIn) {
    signInWith({"Example_auth=a1; Path=/", "Example_auth=a2; Domain=.www.qv.quorvex.test; Path=/"});
    EXPECT_FALSE(QVAccount::isLogined());
    QVAccount::sharedInstance();
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 0);
}

TEST_F(QVAccountTest, WithoutSiteDomainsNoCookieIsTheAccounts) {
    // The sign-in runs while the full host table is in place. The cookie it leaves behind would
    // count as the account's if a site domain were still configured.
    signInWith({"Example_auth=a1; Domain=.qv.quorvex.test; Path=/"});
    const auto resources = fnd::AppFolders::temporary() / "resources";
    std::filesystem::create_directories(resources);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host table can read it. The table names a content host but no cookie domain.
    std::ofstream(resources / "hosts.json") << R"({"mainContent": "http://www.qv.quorvex.test"})";
    ScopedEnvironment folder("QUORVEX_RESOURCES", resources.string());
    // The reset has to follow the environment change, so that the next lookup reads the new folder
    // instead of the table already loaded.
    HostTable::shared().resetForTesting();

    EXPECT_EQ(QVAccount::cookieDomain(), "");
    EXPECT_FALSE(QVAccount::isLogined());
    QVAccount::sharedInstance().logout();
    // With an empty domain, logout must not treat the cookie as its own: the one stored at sign-in
    // is still there.
    EXPECT_EQ(fnd::CookieStore::shared().cookies().size(), 1u);
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 0);
    // The table is shared by the process, so the cut-down one must not stay in place for a later
    // test.
    HostTable::shared().resetForTesting();
}

TEST_F(QVAccountTest, CookieDumpNeverShowsValues) {
    signInWith({"Example_auth=secret-token-value; Domain=.qv.quorvex.test; Path=/"});
    // The capture starts after the sign-in, so the text examined comes from the explicit dump.
    testing::internal::CaptureStderr();
    QVAccount::sharedInstance().checkHTTPCookieStorage();
    const auto console = testing::internal::GetCapturedStderr();
    // Finding the cookie's name proves that the dump was written. Without this check, the one for
    // the missing value would also pass on empty output.
    EXPECT_NE(console.find("Example_auth"), std::string::npos);
    EXPECT_EQ(console.find("secret-token-value"), std::string::npos);
}

// Drives settleSignIn with a hand-made promise, once resolved and once rejected. Both ways the
// cookies are read and one login is posted, and the caller still gets the original outcome, error
// code included.
TEST_F(QVAccountTest, SignInCallReadsCookiesWhateverItsOutcome) {
    auto& account = QVAccount::sharedInstance();
    for (const bool succeeds : {true, false}) {
        seen.clear();
        fnd::Deferred<fnd::Json> call;
        auto settled = account.settleSignIn(call.promise());
        // The cookie is stored after settleSignIn has been called but before the call settles. The
        // login notification therefore has to come from a read made at settling time.
        fnd::CookieStore::shared().setCookie(fnd::Cookie{"Example_auth", "x", ".qv.quorvex.test"});
        if (succeeds) {
            call.resolve(fnd::Json{{"status", 1}});
        } else {
            call.reject(fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorTimedOut, "timed out", {}});
        }
        ASSERT_TRUE(qvtest::runUntil([&] { return settled.isSettled(); }));
        EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 1);
        EXPECT_EQ(settled.outcome()->ok(), succeeds);
        if (!succeeds) {
            EXPECT_EQ(settled.outcome()->error().code, fnd::kUrlErrorTimedOut);
        }
    }
}

TEST_F(QVAccountTest, KeychainItemWinsOverTheDeviceIdentifier) {
    auto& account = QVAccount::sharedInstance();
    const auto device = svc::AdvertisingIdentifier::shared().advertisingIdentifier();
    // Two calls in a row must agree, whatever the first one leaves behind.
    EXPECT_EQ(account.udid(), device);
    EXPECT_EQ(account.udid(), device);
    YHKeychain::keyChainSave("com.quorvex.client.udid", "KEPT-ID");
    // The item saved a moment ago is used at once, so udid() must not hold on to the value it
    // returned before.
    EXPECT_EQ(account.udid(), "KEPT-ID");
}

// Covers both sign-in calls: binding with and without a union id, which the server accepts, and
// account creation, which it refuses with 403. The server replies to the first with cookies, and
// those, not the JSON body, supply the signed-in state and the user name.
TEST_F(QVAccountTest, SignInCallsPostToTheUserCentreAndReadTheCookiesOfTheReply) {
    server.route("POST", "/mobile/binding.php", [](const auto&) {
        Reply reply = Reply::json(R"({"status":"success","title":"t"})");
        reply.headers.emplace_back("Set-Cookie", "Example_auth=k; Domain=.qv.quorvex.test; Path=/");
        reply.headers.emplace_back("Set-Cookie", "bbs_username=%E7%8E%8B%E4%BA%94; Domain=.qv.quorvex.test; Path=/");
        return reply;
    });
    server.route("POST", "/mobile/signin.php", [](const auto&) { return Reply::json(R"({"info":"taken"})", 403); });
    auto& account = QVAccount::sharedInstance();
    const auto udid = account.udid();

    // An absent union id must leave the parameter out altogether, not send it empty; the count of
    // 0 or 1 below tells the two apart.
    for (const std::optional<std::string>& unionid : {std::optional<std::string>(), std::optional<std::string>("U1")}) {
        seen.clear();
        const auto login = account.loginWithUserName("nick 名", "qq", "42", "http://p/a.png", unionid);
        ASSERT_TRUE(waitFor(login));
        ASSERT_TRUE(login.outcome()->ok());
        EXPECT_EQ(login.outcome()->value()["status"], "success");
        const auto sent = server.lastRequest("/mobile/binding.php");
        EXPECT_EQ(sent->header("Host"), "u.qv.quorvex.test");
        // Read after the reply and cut to whole seconds like the field that was sent. The match
        // needs the clock to give the same second here as when the request was built.
        const std::string time = std::to_string(static_cast<long long>(fnd::Clock::current().now()));
        // The chk field is the MD5 hex of user name, udid, a fixed string and time, joined without
        // separators. It covers the raw name, before form escaping, and has to use the same time
        // text as the time field.
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"act", "bind"}, {"username", "nick 名"}, {"udid", udid}, {"opentype", "qq"}, {"openid", "42"},
                 {"pic", "http://p/a.png"}, {"time", time},
                 {"chk", fnd::md5Hex("nick 名" + udid + "Ub8qT3vN6yK1wE5rZj" + time)}})
            EXPECT_EQ(sent->param(key), value) << key;
        EXPECT_EQ(sent->params.count("unionid"), unionid ? 1u : 0u);
        EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 1);
        EXPECT_TRUE(QVAccount::isLogined());
        // This cookie is percent-encoded once, unlike the doubly encoded one in the first test;
        // both forms must give the readable name.
        EXPECT_EQ(account.userName(), "王五");
    }

    seen.clear();
    const auto create = account.createWithUserName("新名");
    ASSERT_TRUE(waitFor(create));
    ASSERT_FALSE(create.outcome()->ok());
    const auto sent = server.lastRequest("/mobile/signin.php");
    EXPECT_EQ(sent->param("username"), "新名");
    // This endpoint takes the device id under the name uuid, where the binding call uses udid.
    EXPECT_EQ(sent->param("uuid"), udid);
    // The refusal still re-reads the cookies that are there.
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 1);
}

TEST_F(QVAccountTest, FetchedProfileIsStoredAndThenTheBalanceFollows) {
    server.route("GET", "/usercenter/member_info.php", [](const auto&) {
        // The phone arrives as a number and must be stored as the text "13800000000"; the unknown
        // null field must not upset the parsing.
        return Reply::json(R"({"username":"赵六","phone":13800000000,"title":"达人","extra":null})");
    });
    server.route("GET", "/guess/ajax/userMoney.php",
                 [](const auto&) { return Reply::json(R"({"gold":120,"gold_rank":"7","usercode":"u9"})"); });
    auto& account = QVAccount::sharedInstance();
    const auto fetched = account.fetchUserInfo();
    ASSERT_TRUE(waitFor(fetched));
    EXPECT_TRUE(fetched.outcome()->ok());
    ASSERT_TRUE(account.userInfo());
    EXPECT_EQ(account.userName(), "赵六");
    EXPECT_EQ(account.phone(), "13800000000");
    EXPECT_EQ(account.title(), "达人");
    const auto info = server.lastRequest("/usercenter/member_info.php");
    EXPECT_EQ(info->header("Host"), "u.qv.quorvex.test");
    EXPECT_TRUE(info->params.empty());

    // No balance was asked for here: the profile fetch starts that request itself. The promise
    // awaited above does not cover it, hence the second wait.
    ASSERT_TRUE(qvtest::runUntil([&] { return account.userMoney() != nullptr; }, 10.0));
    EXPECT_EQ(account.userMoney()->gold, "120");
    EXPECT_EQ(account.userMoney()->gold_rank, "7");
    EXPECT_EQ(server.lastRequest("/guess/ajax/userMoney.php")->header("Host"), "guess.qv.quorvex.test");
    EXPECT_TRUE(server.lastRequest("/guess/ajax/userMoney.php")->params.empty());
    ASSERT_EQ(seen, (std::vector<std::string>{QVAccount::kQVUserDidFetchUserInfo, QVAccount::kQVUserDidFetchUserMoney}));
    // The payloads are compared as pointers, so observers must receive the very objects the
    // account holds, not copies.
    EXPECT_EQ(std::any_cast<std::shared_ptr<QVUserInfo>>(objects[0]), account.userInfo());
    EXPECT_EQ(std::any_cast<std::shared_ptr<QVUserMoney>>(objects[1]), account.userMoney());
}

// Sends a 500 with JSON to the profile fetch and a 200 with HTML to the balance fetch. Both
// promises still resolve as ok, so a caller has to look at userInfo() or userMoney() to learn
// whether anything was stored.
TEST_F(QVAccountTest, FailedOrUnreadableFetchesStoreAndPostNothing) {
    server.route("GET", "/usercenter/member_info.php", [](const auto&) { return Reply::json(R"({"e":1})", 500); });
    server.route("GET", "/guess/ajax/userMoney.php",
                 [](const auto&) { return Reply{200, "<html>not found</html>", "text/html"}; });
    auto& account = QVAccount::sharedInstance();
    const auto info = account.fetchUserInfo();
    const auto money = account.fetchUserMoney();
    ASSERT_TRUE(waitFor(info) && waitFor(money));
    EXPECT_TRUE(info.outcome()->ok());
    EXPECT_TRUE(money.outcome()->ok());
    EXPECT_FALSE(account.userInfo());
    EXPECT_FALSE(account.userMoney());
    EXPECT_TRUE(seen.empty());
}

TEST_F(QVAccountTest, RepliesOfAnEndedSignInStoreNothing) {
    for (const char* path : {"/usercenter/member_info.php", "/guess/ajax/userMoney.php"})
        server.route("GET", path, [](const auto&) {
            Reply reply = Reply::json(R"({"username":"赵六","gold":120})");
            // The delay keeps both requests in flight while logout() runs below. The body is a
            // valid reply for either path, so it is the ended sign-in, not a parse failure, that
            // keeps it from being stored.
            reply.delaySeconds = 0.3;
            return reply;
        });
    auto& account = QVAccount::sharedInstance();
    const auto info = account.fetchUserInfo();
    const auto money = account.fetchUserMoney();
    account.logout();
    ASSERT_TRUE(waitFor(info) && waitFor(money));
    EXPECT_FALSE(account.userName());
    EXPECT_FALSE(account.userInfo());
    EXPECT_FALSE(account.userMoney());
    // Logout is the sole notification: neither late reply posts anything.
    EXPECT_EQ(seen, (std::vector<std::string>{QVAccount::kQVUserDidLogoutNotification}));
}

TEST_F(QVAccountTest, MemberRecordArchivesByFieldName) {
    // A numeric phone becomes "1" and a null title becomes "", and both must survive the round
    // trip through encode and decode.
    const auto record = QVUserInfo::fromDictionary({{"username", "a"}, {"phone", 1}, {"title", nullptr}});
    ASSERT_TRUE(record);
    const auto back = QVUserInfo::decode(record->encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->username, "a");
    EXPECT_EQ(back->phone, "1");
    EXPECT_EQ(back->title, "");
    // Archived data that is not an object gives no record instead of an empty one.
    EXPECT_FALSE(QVUserInfo::decode(fnd::Json::array({1})));
}

}  // namespace
