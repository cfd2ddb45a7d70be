/*
 * Drives the login page inside the test shell against two loopback servers, one plain and one
 * secure, and checks what it shows, what it sends and what it leaves stored. A test prepares
 * cookies, account, host flag and server answers, opens the page through the fixture, triggers an
 * action, lets the loads finish and then looks at the toast, the page stack, the request counts
 * and the login store. Cookies, defaults, keychain, account and kits are process-wide objects, so
 * the table-driven tests put back what matters before or after a row. Request logs keep growing
 * during a test, which is why counts are compared with a value taken beforehand.
 */
#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/QVLoginOpenID.h"
#include "account/QVPhoneValidViewController.h"
#include "account/QVUserEditViewController.h"
#include "account/UserLoginViewController.h"
#include "core/AppConfig.h"
#include "core/YHKeychain.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/WeChatKit.h"
#include "platform/kits/WeiboKit.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accounttest::buttonsOn;
using accounttest::buttonTitled;
using accounttest::loginStore;
using qvtest::Reply;

class LoginPageTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The nickname update expects exactly this value back under kUdid, while the QQ sign-in
        // expects the store to hold no such entry.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UDID-TEST"));
    }
    // Sets the exit bar before the push, so the page has it when it first appears. The caller gets
    // the page even if it has already left the stack, and the shared pointer keeps it alive for
    // inspection.
    std::shared_ptr<UserLoginViewController> open() {
        auto page = ui::ViewController::create<UserLoginViewController>();
        page->setBarExit(true);
        push(page);
        return page;
    }
    // Both servers answer the user centre's `path` with `body` and count the requests.
    void answer(const std::string& path, const std::string& body) {
        // The handler holds its own copy of the body, because it is run long after this call has
        // returned.
        for (auto* server : {&plain, &secure})
            server->route("*", path, [body](const auto&) { return Reply::json(body); });
    }
    // Adds up both servers, so a test need not know which of the two a request goes to. The sum
    // covers the whole test so far: take it before the action and compare the difference.
    std::size_t asked(const std::string& path) const {
        std::size_t count = 0;
        for (const auto* server : {&plain, &secure})
            for (const auto& request : server->requests()) count += request.path == path;
        return count;
    }
    // The message centre's sign-ins the servers received that are signed for `user` (the MD5 of
    // the name, the salt and the request's time).
    std::size_t signInsFor(const std::string& user) const {
        // The signature is computed again from the time each request carries, so the count does
        // not depend on when it was sent. A request signed for another name, or for an empty one,
        // does not match.
        std::size_t count = 0;
        for (const auto* server : {&plain, &secure})
            for (const auto& request : server->requests())
                count += request.path == "/register/signIn" &&
                         request.param("sign") == fnd::md5Hex(user + ServiceKeys::value("messageSalt") + request.param("time"));
        return count;
    }
    // The order matters: first the answers have to be in, then the main loop runs the callbacks
    // they queued, then time moves on by 0.3 for what those callbacks started with a delay.
    void finishLoads() {
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(0.3);
    }
};

// Opens the page once per combination of sign-in, host and installed WeChat, and compares what is
// on it. On the alternative host a signed-in user gets the editor and the logout button; on the
// normal host the page closes by itself.
TEST_F(LoginPageTest, WhatThePageShowsPerStateAndMode) {
    struct Case {
        const char* name;
        bool signedIn;
        bool alternativeHost;
        bool weChat;
        std::size_t platformButtons;
        const char* fieldText;  // nullptr: no nickname editor
        bool logout;
        bool staysOpen;
    };
    // The field text has three meanings: nullptr for no editor, an empty string for an editor with
    // nothing in it, and a name for a filled one. WeChat adds one platform button, 3 instead of 2,
    // and the alternative host shows 0.
    const std::vector<Case> cases = {
        {"signed out", false, false, false, 2, nullptr, false, true},
        {"signed out with WeChat", false, false, true, 3, nullptr, false, true},
        {"alternative host, signed out", false, true, false, 0, "", false, true},
        {"alternative host, signed in", true, true, false, 0, "球迷小王", true, true},
        {"signed in", true, false, false, 0, "球迷小王", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cookies and account outlive a row, so both are cleared first; a signed-out row would
        // otherwise depend on what ran before it.
        fnd::CookieStore::shared().deleteAllCookies();
        QVAccount::resetForTesting();
        if (c.signedIn) accounttest::signInCookies("球迷小王");
        AppConfig::sharedManager().urlIsM245 = c.alternativeHost;
        kit::WeChatKit::shared().setWXAppInstalledForTesting(c.weChat);
        const auto page = open();
        std::size_t imageButtons = 0;
        // Platform buttons are recognised by having no title. The logout button has one and is
        // therefore not counted.
        for (const auto& button : buttonsOn(*page->view())) imageButtons += !button->currentTitle();
        EXPECT_EQ(imageButtons, c.platformButtons);
        EXPECT_EQ(page->showName() != nullptr, c.fieldText != nullptr);
        // The second condition keeps a missing editor a plain failure of the line above instead of
        // a null dereference here.
        if (c.fieldText && page->showName()) EXPECT_EQ(page->showName()->text(), c.fieldText);
        EXPECT_EQ(buttonTitled(*page->view(), "退 出 绑 定") != nullptr, c.logout);
        // For the row signed in on the normal host the page is off the stack by now, yet its view
        // could still be examined because `page` owns it.
        EXPECT_EQ(top() == page, c.staysOpen);
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Feeds one Weibo identity to the page and varies the server's reply. Status decides between
// success and failure, act decides which page follows, and a reply that is not a dictionary leads
// to no toast and no move.
TEST_F(LoginPageTest, BindingReplyByStatusAndAct) {
    struct Case {
        const char* reply;
        const char* toast;
        bool backAtRoot;
        const char* opened;  // the page the act opens on the root stack
        int forcedSignIns;   // the message centre's sign-ins of the bound user, whether or not signed in before
    };
    const std::vector<Case> cases = {
        {R"({"status":"success","title":"欢迎"})", "登录成功", true, nullptr, 1},
        {R"({"status":"success","act":"bind_phone"})", "登录成功", true, "phone", 1},
        {R"({"status":"error","act":"change_name"})", "登录失败", false, "editor", 0},
        {R"({"status":"error"})", "登录失败", false, nullptr, 0},
        {R"(["not","a","dictionary"])", "", false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ui::Toast::resetForTesting();
        KRTMessageHelper::resetForTesting();
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        // Signed out before; an accepted binding sets the site's cookies, which name the user: the
        // message centre's requests and the report go out.
        fnd::CookieStore::shared().deleteAllCookies();
        QVAccount::resetForTesting();
        const std::string reply = c.reply;
        // Worked out from the reply text: the two rows containing "success" set cookies, the two
        // error rows and the array do not.
        const bool accepted = reply.find("success") != std::string::npos;
        for (auto* server : {&plain, &secure})
            server->route("*", "/mobile/binding.php", [reply, accepted](const auto&) {
                // A fresh reply is built per request, so the cookies are added to that copy and do
                // not pile up over repeated requests.
                Reply answer = Reply::json(reply);
                if (accepted)
                    for (const char* cookie : {"Example_auth=token; Domain=.qv.quorvex.test; Path=/",
                                               "bbs_username=weibo; Domain=.qv.quorvex.test; Path=/"})
                        answer.headers.emplace_back("Set-Cookie", cookie);
                return answer;
            });
        // Taken before the page opens, so the differences cover both the opening and the binding.
        const std::size_t signIns = asked("/register/signIn"), summaries = asked("/message"), reports = asked("/care/");
        // A sign-in of an earlier row marks the user as signed in: only a forced one goes out again.
        fnd::UserDefaults::standard().setBool(true, KRTMessageHelper::kSignedInKey);
        const std::size_t userSignIns = signInsFor("weibo");
        const auto page = open();
        // The nickname given here differs from the name in the cookies, "weibo". The sign-ins are
        // counted for the cookie name, which shows whose name the message centre uses. The last
        // argument is empty, and the check after the loop finds no unionid in the request.
        page->loginWithUserName("微博球迷", "sina", "5678901234", "http://img/w.png", "");
        finishLoads();
        EXPECT_EQ(toast(), c.toast);
        // One number serves three kinds of request: an accepted binding causes a forced sign-in, a
        // summary and a report, a refused one causes none of them.
        const auto sent = static_cast<std::size_t>(c.forcedSignIns);
        // Besides the forced sign-in, the followed teams loading after a sign-in ask for one more
        // when they arrive before the forced one's answer (as they may on a loaded machine).
        EXPECT_TRUE(qvtest::runUntil([&] {
            return asked("/register/signIn") >= signIns + sent && asked("/message") == summaries + sent &&
                   asked("/care/") == reports + sent;
        }));
        // With 0 expected the condition above holds at once, so this wait is what gives an
        // unwanted request the time to show up before the exact comparisons.
        qvtest::waitForLoadsToEnd();
        EXPECT_EQ(signInsFor("weibo"), userSignIns + sent);
        EXPECT_GE(asked("/register/signIn"), signIns + sent);
        // With one forced sign-in the total may be 1 or 2; with none both bounds meet at 0, so a
        // refused binding may not cause a single sign-in.
        EXPECT_LE(asked("/register/signIn"), signIns + 2 * sent);
        EXPECT_EQ(asked("/message"), summaries + sent);
        EXPECT_EQ(asked("/care/"), reports + sent);
        const auto shown = top();
        // Without a follow-up page the login page is either still on top, after a failure, or
        // gone, after a success.
        if (!c.opened) {
            EXPECT_EQ(shown == page, !c.backAtRoot);
        } else if (std::string(c.opened) == "phone") {
            EXPECT_TRUE(std::dynamic_pointer_cast<QVPhoneValidViewController>(shown));
            // Two pages are the root and the phone page, so the login page has been taken off and
            // does not lie between them.
            EXPECT_EQ(depth(), 2u);
        } else {
            const auto editor = std::dynamic_pointer_cast<QVUserEditViewController>(shown);
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->isNewUser);
        }
    }
    // This is the request of the last row; the rows all pass the same identity, so it stands for
    // the others too.
    const auto binding = plain.lastRequest("/mobile/binding.php");
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->param("openid"), "5678901234");
    EXPECT_EQ(binding->params.count("unionid"), 0u);
}

// Hands the same QQ result to a new page twice. Nothing stored is cleared between the rounds,
// because the second toast depends on the first round having happened.
TEST_F(LoginPageTest, QQWebResultFillsTheStoreAndTheFirstLoginIsTold) {
    accounttest::signInCookies("看台老张");
    QVAccount::sharedInstance().checkHTTPCookieStorage();
    for (const char* expected : {"绑定成功,点击可以修改昵称", "登录成功"}) {
        SCOPED_TRACE(expected);
        ui::Toast::resetForTesting();
        // The user is already signed in by cookies, and on the normal host such a page closes at
        // once. This flag keeps it open until the result is handed over.
        AppConfig::sharedManager().urlIsM245 = true;
        const auto page = open();
        page->authQQdelegateWith("看台老张", "http://ignored/icon.png", "OPENQQ", std::string());
        settle();
        EXPECT_EQ(toast(), expected);
        // Depth 1 is the bare root: the page closes itself after the result.
        EXPECT_EQ(depth(), 1u);
    }
    const auto store = loginStore();
    EXPECT_EQ(store[UserLoginStore::kShortTimeName], "看台老张");
    EXPECT_EQ(store[UserLoginStore::kOpenID], "OPENQQ");
    EXPECT_EQ(store[UserLoginStore::kOpentype], "qq");
    // The avatar is the one of the sign-in cookies, not the one handed over.
    EXPECT_EQ(store[UserLoginStore::kOpenpic], "http://img/a.png");
    // The keychain does hold an identifier from SetUp, but this way of signing in does not copy it
    // to the store.
    EXPECT_FALSE(store.contains(UserLoginStore::kUdid));
    EXPECT_EQ(QVLoginOpenID(), "OPENQQ");
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey("otherWayLoginqq"));
}

// Spaces are removed first, inside the name as well, and the length is checked afterwards. " a b c
// " becomes "abc", which is 3 characters and too short; 13 characters are too long; 12 and "球迷新人"
// with 4 are the accepted limits. Length means characters, since 12 Chinese ones take 36 bytes in
// UTF-8.
TEST_F(LoginPageTest, NicknameRules) {
    struct Case {
        const char* typed;
        bool withOpenId;
        const char* toast;
        const char* request;  // the path asked last, nullptr for none
        const char* fieldAfter;
    };
    // The toast column is compared just for rows without a request. The rows that reach a server
    // expect the info text of its answer instead. Three blanks leave nothing and get a message of
    // their own, not the one about length.
    const std::vector<Case> cases = {
        {"   ", false, "昵称不能为空", nullptr, ""},
        {" a b c ", false, "昵称长度是4-12个字符", nullptr, "abc"},
        {"一二三四五六七八九十一二三", false, "昵称长度是4-12个字符", nullptr, "一二三四五六七八九十一二三"},
        {"一二三四五六七八九十一二", false, "", "/mobile/signin.php", "一二三四五六七八九十一二"},
        {"球 迷 新 人", true, "", "/mobile/binding.php", "球迷新人"},
    };
    AppConfig::sharedManager().urlIsM245 = true;
    answer("/mobile/signin.php", R"({"status":"error","info":"昵称已被使用"})");
    answer("/mobile/binding.php", R"({"status":"error","info":"昵称已被使用"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::Toast::resetForTesting();
        // The open id chooses the route: with one the name goes to binding.php as an update,
        // without one signin.php alone is asked. It is set in each row, as the previous value
        // would otherwise stay.
        setQVLoginOpenID(c.withOpenId ? std::optional<std::string>("OPENQQ") : std::nullopt);
        const std::size_t signins = asked("/mobile/signin.php");
        const std::size_t bindings = asked("/mobile/binding.php");
        const auto page = open();
        page->showName()->setText(c.typed);
        page->finishEvent();
        finishLoads();
        // The cleaned name is written back to the field even when it is refused, so the user sees
        // what was judged.
        EXPECT_EQ(page->showName()->text(), c.fieldAfter);
        if (!c.request) {
            EXPECT_EQ(toast(), c.toast);
            // Unchanged counts show that these names are turned down by the page itself, before a
            // server is asked.
            EXPECT_EQ(asked("/mobile/signin.php"), signins);
            EXPECT_EQ(asked("/mobile/binding.php"), bindings);
        } else if (std::string(c.request) == "/mobile/signin.php") {
            EXPECT_EQ(asked("/mobile/signin.php"), signins + 1);
            EXPECT_EQ(asked("/mobile/binding.php"), bindings);
            EXPECT_EQ(toast(), "昵称已被使用");
        } else {
            // The preliminary sign-in goes too, but only the binding's answer counts.
            EXPECT_EQ(asked("/mobile/binding.php"), bindings + 1);
            const auto update = plain.lastRequest("/mobile/binding.php");
            ASSERT_TRUE(update);
            EXPECT_EQ(update->param("act"), "updateusername");
            EXPECT_EQ(update->param("openid"), "OPENQQ");
            EXPECT_EQ(toast(), "昵称已被使用");
        }
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Follows an accepted change of name to each place that keeps it: the account, the login store and
// the message centre.
TEST_F(LoginPageTest, AcceptedNicknameUpdateIsStored) {
    accounttest::signInCookies("看台老张");
    AppConfig::sharedManager().urlIsM245 = true;
    // Needed for the update to go through binding.php.
    setQVLoginOpenID(std::string("OPENQQ"));
    answer("/mobile/signin.php", R"({"status":"success"})");
    answer("/mobile/binding.php", R"({"status":"success","username":"看台新名"})");
    // Signed in with the message centre already: only a forced sign-in goes out for the new name.
    fnd::UserDefaults::standard().setBool(true, KRTMessageHelper::kSignedInKey);
    const auto page = open();
    page->showName()->setText("看台新名");
    page->finishEvent();
    finishLoads();
    EXPECT_EQ(toast(), "更新用户名成功");
    EXPECT_EQ(QVAccount::sharedInstance().userName(), "看台新名");
    const auto store = loginStore();
    EXPECT_EQ(store[UserLoginStore::kShortTimeName], "看台新名");
    // The test writes no identifier to the store itself; the value matches the keychain entry made
    // in SetUp.
    EXPECT_EQ(store[UserLoginStore::kUdid], "UDID-TEST");
    // The message centre signs the new name in at once, though the user was signed in before.
    EXPECT_TRUE(qvtest::runUntil([&] { return signInsFor("看台新名") >= 1; }));
    // The wait above stops at the first sign-in. Letting the rest finish before counting makes a
    // second one visible.
    finishLoads();
    EXPECT_EQ(signInsFor("看台新名"), 1u);
}

// Builds a complete sign-in for each platform, taps the logout button and checks that each part is
// gone apart from the device identifier. The fourth row makes the Weibo kit refuse and expects the
// same end state.
TEST_F(LoginPageTest, LogoutPerStoredPlatformClearsTheWholeSignIn) {
    const struct {
        const char* platform;
        bool kitRefuses;  // the Weibo kit answers its sign-out with an error ("退出失败")
    } cases[] = {{"", false}, {"qq", false}, {"sina", false}, {"sina", true}};
    for (const auto& [platform, kitRefuses] : cases) {
        SCOPED_TRACE(std::string(platform) + (kitRefuses ? ", the kit refuses" : ""));
        if (kitRefuses) kit::WeiboKit::shared().setLogOutErrorForTesting(fnd::Error{});
        ui::Toast::resetForTesting();
        accounttest::signInCookies("球迷小王");
        // A second set of cookies under another host makes the cookie check below cover more than
        // one domain.
        accounttest::signInCookies("球迷小王", "bbs.qv.quorvex.test");
        QVAccount::resetForTesting();
        UserLoginStore::write(fnd::Json{{UserLoginStore::kShortTimeName, "球迷小王"},
                                        {UserLoginStore::kOpenID, "OPENQQ"},
                                        {UserLoginStore::kOpentype, platform},
                                        {UserLoginStore::kOpenpic, "http://img/a.png"},
                                        {UserLoginStore::kUdid, "UDID-TEST"}});
        YHKeychain::keyChainSave("sina", fnd::Json("W-TOKEN"));
        YHKeychain::keyChainSave("qq", fnd::Json("OPENQQ"));
        setQVLoginOpenID(std::string("OPENQQ"));
        // On the normal host the signed-in page would close before its button could be tapped.
        AppConfig::sharedManager().urlIsM245 = true;
        int logouts = 0;
        // The callback writes to a variable of this row, so the observer has to be removed before
        // the row ends; a later logout would otherwise write to a variable that no longer exists.
        fnd::NotificationCenter::defaultCenter().addObserver(this, QVAccount::kQVUserDidLogoutNotification,
                                                             [&logouts](const auto&) { ++logouts; });
        const auto page = open();
        ASSERT_EQ(QVAccount::sharedInstance().userName(), "球迷小王");
        accounttest::tap(buttonTitled(*page->view(), "退 出 绑 定"));
        // Weibo signs out through its kit first, which answers on the main loop.
        EXPECT_EQ(QVAccount::isLogined(), std::string(platform) == "sina");
        fnd::RunLoop::main().runUntilIdle();
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        EXPECT_FALSE(QVAccount::isLogined());
        EXPECT_EQ(logouts, 1);
        // The same text is expected when the kit refuses: its error does not hold up the local
        // sign-out.
        EXPECT_EQ(toast(), "退出成功");
        for (const auto& cookie : fnd::CookieStore::shared().cookies()) EXPECT_NE(cookie.name, "Example_auth");
        EXPECT_EQ(QVLoginOpenID(), std::nullopt);
        EXPECT_EQ(QVAccount::sharedInstance().userName(), std::nullopt);
        // Comparing the whole object, not single keys, also catches a leftover entry nobody
        // thought of.
        EXPECT_EQ(loginStore(), (fnd::Json{{UserLoginStore::kUdid, "UDID-TEST"}}));
        EXPECT_FALSE(buttonTitled(*page->view(), "退 出 绑 定"));
        EXPECT_FALSE(YHKeychain::keyChainLoad("sina"));
        EXPECT_FALSE(YHKeychain::keyChainLoad("qq"));
        // The kit is asked once for "sina", refused or not, and not at all for the others. The
        // reset below makes the next row count from zero.
        EXPECT_EQ(kit::WeiboKit::shared().loggedOutTokens().size(), std::string(platform) == "sina" ? 1u : 0u);
        kit::WeiboKit::shared().resetForTesting();
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Checks that both states can be drawn and written, without comparing the pictures. The signed-in
// half needs the alternative host, where the page stays open.
TEST_F(LoginPageTest, RendersBothStates) {
    const auto signedOut = open();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "login-signed-out.png"));
    shell->rootNAVC->popToRootViewControllerAnimated(false);
    accounttest::signInCookies("球迷小王");
    QVAccount::resetForTesting();
    AppConfig::sharedManager().urlIsM245 = true;
    open();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "login-signed-in.png"));
}

}  // namespace
