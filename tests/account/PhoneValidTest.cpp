/*
 * Drives the phone verification page against canned server replies: typing rules, the request for
 * a code, its 60-second countdown and the final binding. Text edits are put to the page's delegate
 * method directly, and button actions are called without going through the button, so they run
 * even while it is switched off. The countdown moves with the test clock, whereas network replies
 * need settleLoads before their effects can be checked. Results are read from button titles,
 * toasts, the account and a notification.
 */
#include "account/QVPhoneValidViewController.h"
#include "core/YHKeychain.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "tests/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::Reply;

class PhoneValidTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Stored before the page is pushed, so anything that reads the identifier from then on
        // gets a fixed value.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UDID-TEST"));
        push(page);
    }
    void answer(const std::string& path, const std::string& body, int status = 200) {
        // Both servers get the same reply, so a test need not know which one the page will call.
        // The body is captured by value because the handler runs after this function has returned.
        for (auto* server : {&plain, &secure})
            server->route("GET", path, [body, status](const auto&) { return Reply::json(body, status); });
    }
    bool typePhone(std::size_t at, std::size_t removing, const std::string& text) {
        // Only asks the page whether the edit is allowed. The field's text stays unchanged, so
        // each call must state the position and length of its edit in full.
        return page->textFieldShouldChangeCharactersInRangeReplacementString(*page->phoneTextField(), {at, removing},
                                                                             text);
    }
    bool fetchOn() { return page->fetchValidNumberButton()->isUserInteractionEnabled(); }
    std::string fetchTitle() { return page->fetchValidNumberButton()->currentTitle().value_or(""); }
    void settleLoads() {
        // The loads have to end first; the main loop then runs whatever their completions have
        // queued for it. In the other order a late reply could be left unhandled.
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<QVPhoneValidViewController> page = ui::ViewController::create<QVPhoneValidViewController>();
};

TEST_F(PhoneValidTest, TypingRules) {
    EXPECT_EQ(page->title(), "手机验证");
    EXPECT_FALSE(fetchOn());
    EXPECT_TRUE(page->doneButton()->isUserInteractionEnabled());
    const struct {
        const char* name;
        std::size_t at, removing;
        const char* text;
        bool accepted, fetchOnAfter;
    } phone[] = {
        {"first digit", 0, 0, "1", true, false},
        {"tenth digit", 9, 0, "8", true, false},
        {"eleventh digit", 10, 0, "0", true, true},
        {"twelfth digit", 11, 0, "5", false, true},
        {"deleting one", 10, 1, "", true, false},
        {"pasted number", 0, 0, "13800138000", true, false},
        {"deleting beyond eleven", 12, 1, "", true, false},
    };
    for (const auto& c : phone) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typePhone(c.at, c.removing, c.text), c.accepted);
        EXPECT_EQ(fetchOn(), c.fetchOnAfter);
    }
    const struct {
        std::size_t at, removing;
        const char* text;
        // Removing the character at position 0 empties the field and turns the button off, while
        // removing two from position 3 leaves earlier digits and keeps it on.
        bool doneOn;
    } code[] = {{0, 0, "2", true}, {0, 1, "", false}, {0, 0, "246810", true}, {3, 2, "", true}};
    for (const auto& c : code) {
        EXPECT_TRUE(page->textFieldShouldChangeCharactersInRangeReplacementString(*page->validNumberTextField(),
                                                                                  {c.at, c.removing}, c.text));
        EXPECT_EQ(page->doneButton()->isUserInteractionEnabled(), c.doneOn);
    }
}

TEST_F(PhoneValidTest, RefusedNumberStillCountsDown) {
    answer("/usercenter/bind_phone/request.php", R"({"status":"error","info":"手机号码格式不正确"})");
    page->phoneTextField()->setText("12345");
    page->clickValidateAction(*page->fetchValidNumberButton());
    // The countdown starts at the tap, before any reply has arrived, so the refusal that follows
    // does not stop it or give the button back early.
    EXPECT_EQ(fetchTitle(), "重新发送60");
    EXPECT_FALSE(fetchOn());
    settleLoads();
    EXPECT_EQ(toast(), "手机号码格式不正确");
    EXPECT_EQ(plain.lastRequest("/usercenter/bind_phone/request.php")->param("phone_no"), "12345");
    qvtest::advance(1);
    EXPECT_EQ(fetchTitle(), "重新发送59");
    // With the second already passed, this makes 59, the last one that still shows a number. The
    // next second brings the total to 60, restores the title, enables the button and drops the
    // timer.
    qvtest::advance(58);
    EXPECT_EQ(fetchTitle(), "重新发送1");
    EXPECT_FALSE(fetchOn());
    qvtest::advance(1);
    EXPECT_EQ(fetchTitle(), "获取验证码");
    EXPECT_TRUE(fetchOn());
    EXPECT_FALSE(page->timer());
}

TEST_F(PhoneValidTest, LeavingCancelsTheCountdown) {
    answer("/usercenter/bind_phone/request.php", R"({"status":"success"})");
    page->clickValidateAction(*page->fetchValidNumberButton());
    qvtest::advance(5);
    EXPECT_EQ(fetchTitle(), "重新发送55");
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    qvtest::advance(60);
    // A countdown still running would have reached its end within these 60 seconds and restored
    // the normal title, so the frozen 55 shows that leaving stopped it.
    EXPECT_EQ(fetchTitle(), "重新发送55");
    EXPECT_FALSE(fetchOn());
    EXPECT_FALSE(page->timer());
    settleLoads();
}

TEST_F(PhoneValidTest, OneCountdownAtATime) {
    answer("/usercenter/bind_phone/request.php", R"({"status":"success"})");
    page->clickValidateAction(*page->fetchValidNumberButton());
    qvtest::advance(3);
    // Retyping the last digit during the countdown leaves the button off.
    EXPECT_TRUE(typePhone(10, 1, ""));
    EXPECT_TRUE(typePhone(10, 0, "0"));
    // Outside a countdown the same eleventh digit would enable the button, as TypingRules shows.
    // Here the running countdown takes precedence.
    EXPECT_FALSE(fetchOn());
    // A second tap replaces the countdown rather than adding one.
    const auto first = page->timer();
    ASSERT_TRUE(first);
    page->clickValidateAction(*page->fetchValidNumberButton());
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(fetchTitle(), "重新发送60");
    qvtest::advance(2);
    // Two timers working on the same count would have lowered it by four in these two seconds, not
    // by two.
    EXPECT_EQ(fetchTitle(), "重新发送58");
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    const std::string left = fetchTitle();
    qvtest::advance(70);
    EXPECT_EQ(fetchTitle(), left);
    EXPECT_FALSE(page->timer());
    settleLoads();
}

TEST_F(PhoneValidTest, TheNumberTheCodeWentToIsBound) {
    answer("/usercenter/bind_phone/request.php", R"({"status":"success"})");
    answer("/usercenter/bind_phone/bind.php", R"({"status":"success","info":"手机绑定成功"})");
    page->phoneTextField()->setText("13800138000");
    page->clickValidateAction(*page->fetchValidNumberButton());
    // The number is changed after the code was requested. Binding must still use the number that
    // was sent with the request, because the code belongs to that one.
    page->phoneTextField()->setText("13900000000");
    page->validNumberTextField()->setText("246810");
    page->clickDoneAction(*page->doneButton());
    settleLoads();
    settle();
    EXPECT_EQ(QVAccount::sharedInstance().phone(), "13800138000");
}

TEST_F(PhoneValidTest, FailedCodeRequestIsTold) {
    answer("/usercenter/bind_phone/request.php", "{}", 500);
    page->clickValidateAction(*page->fetchValidNumberButton());
    settleLoads();
    // A failed request has no server message to show, so the page uses a fixed text of its own.
    EXPECT_EQ(toast(), "获取验证码失败");
}

TEST_F(PhoneValidTest, BindingReplies) {
    // The successful row has to come last: it closes the page and raises the announced count,
    // which is never reset between rows. A "[]" reply is valid JSON but not an object, and it ends
    // with neither a toast nor a binding.
    const struct {
        const char* body;
        int status;
        const char* toast;
        bool bound;
    } cases[] = {
        {R"({"status":"error","info":"验证码错误，请重新输入"})", 200, "验证码错误，请重新输入", false},
        {"{}", 500, "绑定失败", false},
        {"[]", 200, "", false},
        {R"({"status":"success","info":"手机绑定成功"})", 200, "", true},
    };
    int announced = 0;
    fnd::NotificationCenter::defaultCenter().addObserver(this, QVAccount::kQVUserDidBindPhone,
                                                         [&announced](const auto&) { ++announced; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Without the reset, a row that expects no toast would still see the text left by the row
        // before it.
        ui::Toast::resetForTesting();
        answer("/usercenter/bind_phone/bind.php", c.body, c.status);
        // No code has been requested in this test, so the number bound is the one in the field.
        page->phoneTextField()->setText("13800138000");
        page->validNumberTextField()->setText("246810");
        page->clickDoneAction(*page->doneButton());
        EXPECT_FALSE(page->doneButton()->isUserInteractionEnabled());
        settleLoads();
        settle();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(announced, c.bound ? 1 : 0);
        EXPECT_EQ(top() == page, !c.bound);
    }
    // The observer's lambda refers to a local counter, so it must be removed before the test
    // returns.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(QVAccount::sharedInstance().phone(), "13800138000");
    EXPECT_EQ(plain.lastRequest("/usercenter/bind_phone/bind.php")->param("vcode"), "246810");
}

TEST_F(PhoneValidTest, Renders) {
    page->phoneTextField()->setText("13800138000");
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "phone.png"));
}

}  // namespace
