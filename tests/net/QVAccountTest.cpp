#include "core/YHKeychain.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

using nettest::Results;
using qvtest::LoopbackServer;
using qvtest::Reply;

namespace {

class QVAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string entry = "www.qv.quorvex.test:80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        for (const char* name : {QVAccount::kQVUserDidLoginNotification, QVAccount::kQVUserDidLogoutNotification,
                                 QVAccount::kQVUserDidBindPhone})
            fnd::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const fnd::Notification& n) { seen.push_back(n.name); });
    }
    void TearDown() override {
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        unsetenv("QUORVEX_CONNECT_TO");
    }
    // The site's reply sets these cookies in the shared store.
    void signInWith(std::vector<std::string> setCookies) {
        server.route("GET", "/login", [setCookies](const auto&) {
            Reply reply = Reply::json("{}");
            for (const auto& cookie : setCookies) reply.headers.emplace_back("Set-Cookie", cookie);
            return reply;
        });
        Results results;
        RequsetManager::requestFeedBackBlock(results.block(), "http://www.qv.quorvex.test/login");
        ASSERT_TRUE(results.waitFor(1));
        ASSERT_EQ(results.at(0).flag, 1);
    }
    long count(const std::string& name) const { return std::count(seen.begin(), seen.end(), name); }

    LoopbackServer server;
    std::vector<std::string> seen;
};

TEST_F(QVAccountTest, CookiesSetByTheSiteSignInAndFillTheFields) {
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

    account.setUserInfo(fnd::Json{{"username", "李四"}, {"phone", "138"}, {"title", "VIP"}});
    account.setUserMoney(fnd::Json{{"gold", "5"}});
    account.setPhone("139");
    EXPECT_EQ(count(QVAccount::kQVUserDidBindPhone), 1);

    account.logout();
    EXPECT_FALSE(QVAccount::isLogined());
    EXPECT_EQ(count(QVAccount::kQVUserDidLogoutNotification), 1);
    // Nothing of the previous user stays behind for the next one.
    EXPECT_EQ(account.userName(), "");
    EXPECT_EQ(account.phone(), "");
    EXPECT_EQ(account.title(), "");
    EXPECT_FALSE(account.userMoney());
    EXPECT_FALSE(account.userInfo());
    account.checkHTTPCookieStorage();
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 2);
}

TEST_F(QVAccountTest, AuthCookieOnAnotherDomainIsNotASignIn) {
    signInWith({"Example_auth=a1; Path=/", "Example_auth=a2; Domain=.www.qv.quorvex.test; Path=/"});
    EXPECT_FALSE(QVAccount::isLogined());
    QVAccount::sharedInstance();
    EXPECT_EQ(count(QVAccount::kQVUserDidLoginNotification), 0);
}

TEST_F(QVAccountTest, CookieDumpNeverShowsValues) {
    signInWith({"Example_auth=secret-token-value; Domain=.qv.quorvex.test; Path=/"});
    testing::internal::CaptureStderr();
    QVAccount::sharedInstance().checkHTTPCookieStorage();
    const auto console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("Example_auth"), std::string::npos);
    EXPECT_EQ(console.find("secret-token-value"), std::string::npos);
}

TEST_F(QVAccountTest, SignInCallReadsCookiesWhateverItsOutcome) {
    auto& account = QVAccount::sharedInstance();
    for (const bool succeeds : {true, false}) {
        seen.clear();
        fnd::Deferred<fnd::Json> call;
        auto settled = account.settleSignIn(call.promise());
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
    EXPECT_EQ(account.udid(), device);
    EXPECT_EQ(account.udid(), device);
    YHKeychain::keyChainSave("com.quorvex.client.udid", "KEPT-ID");
    EXPECT_EQ(account.udid(), "KEPT-ID");
}

}  // namespace
