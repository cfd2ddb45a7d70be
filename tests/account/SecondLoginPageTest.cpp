/*
 * Checks the second login page: which platform buttons it lays out, when its logout button shows,
 * and how it handles a typed nickname. A test sets the state the page depends on, such as cookies
 * or whether WeChat is installed, and then opens a new page. The nickname path runs from the text
 * field through finishEvent() to the faked sign-in endpoint and ends in a toast, with the page
 * closing on success.
 */
#include "account/QVAuthQQWebViewController.h"
#include "account/QVLoginViewController.h"
#include "core/AppConfig.h"
#include "net/QVAccount.h"
#include "platform/kits/WeChatKit.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using accounttest::buttonsOn;
using accounttest::buttonTitled;
using qvtest::Reply;

class SecondLoginPageTest : public accounttest::ShellTest {
protected:
    std::shared_ptr<QVLoginViewController> open() {
        auto page = ui::ViewController::create<QVLoginViewController>();
        push(page);
        return page;
    }
    void answerSignin(const std::string& body, int status = 200) {
        for (auto* server : {&plain, &secure})
            server->route("POST", "/mobile/signin.php",
                          [body, status](const auto&) { return Reply::json(body, status); });
    }
    // Loads end first, then their completions run on the main loop, and settle() comes last
    // because a completion may start closing the page.
    void finishLoads() {
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
        settle();
    }
};

TEST_F(SecondLoginPageTest, PlatformButtonsFillTheWidth) {
    for (const bool weChat : {false, true}) {
        kit::WeChatKit::shared().setWXAppInstalledForTesting(weChat);
        const auto page = open();
        const auto buttons = buttonsOn(*page->view());
        // WeChat has a button when its app is installed, which makes three instead of two.
        ASSERT_EQ(buttons.size(), weChat ? 3u : 2u);
        EXPECT_EQ(buttons[0]->frame(), (gfx::Rect{10, 30, 355, 57}));
        // The first button ends at 30 + 57 = 87, which leaves a gap of 30 before the second.
        EXPECT_EQ(buttons[1]->frame().origin.y, 117);
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SecondLoginPageTest, QQWithoutTheAppOpensTheWebLoginWhoseResultChangesNothing) {
    const auto page = open();
    accounttest::tap(buttonsOn(*page->view()).front());
    settle();
    const auto web = std::dynamic_pointer_cast<QVAuthQQWebViewController>(top());
    ASSERT_TRUE(web);
    // The page makes itself the delegate, so the call below takes the same way a real web login
    // result would.
    EXPECT_EQ(web->delegate(), page);
    page->authorizationWithWebViewValue(*web->webView(), fnd::Json{{"status", "success"}});
    EXPECT_FALSE(QVAccount::isLogined());
    qvtest::waitForLoadsToEnd();
}

TEST_F(SecondLoginPageTest, LogoutShowsExactlyWhileSignedIn) {
    AppConfig::sharedManager().urlIsM245 = true;
    const auto signedOut = open();
    ASSERT_TRUE(signedOut->logoutButton());
    // Signed out, the button exists but is hidden; it is not left out of the page.
    EXPECT_TRUE(signedOut->logoutButton()->isHidden());
    EXPECT_TRUE(buttonTitled(*signedOut->view(), "确 定"));
    shell->rootNAVC->popToRootViewControllerAnimated(false);
    accounttest::signInCookies("球迷小王");
    // A second page is opened after signing in, so this covers the state at opening and not a
    // change under an open page.
    const auto signedIn = open();
    EXPECT_FALSE(signedIn->logoutButton()->isHidden());
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "second-login.png"));
    accounttest::tap(signedIn->logoutButton());
    settle();
    EXPECT_FALSE(QVAccount::isLogined());
    EXPECT_EQ(depth(), 1u);
}

TEST_F(SecondLoginPageTest, NicknameConfirm) {
    AppConfig::sharedManager().urlIsM245 = true;
    // A null reply marks the case that must be stopped before any request. In the others the
    // server's info text is shown if there is one, an array counts as a failed login, and a 500
    // has its own text.
    const struct {
        const char* typed;
        const char* reply;
        int status;
        const char* toast;
        bool leaves;
    } cases[] = {
        {"", nullptr, 0, "名称不能为空", false},
        // Spaces are the server's to judge here.
        {"   ", R"({"status":"error","info":"昵称不合法"})", 200, "昵称不合法", false},
        {"球迷新人", R"({"status":"success","info":"登录成功"})", 200, "登录成功", true},
        {"球迷新人", "[]", 200, "登录失败", false},
        {"球迷新人", "{}", 500, "服务器未响应", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui::Toast::resetForTesting();
        if (c.reply) answerSignin(c.reply, c.status);
        const auto page = open();
        page->showName()->setText(c.typed);
        page->finishEvent();
        finishLoads();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(top() != page, c.leaves);
        // The name must arrive as typed: three spaces are sent as three spaces, not trimmed.
        if (c.reply) EXPECT_EQ(plain.lastRequest("/mobile/signin.php")->param("username"), c.typed);
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
