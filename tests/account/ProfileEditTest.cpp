/*
 * Drives the profile page against a faked update endpoint and checks that rows, account singleton
 * and toast agree after an edit. The fixture fills the account with a profile, counts the change
 * notifications it posts, and reads rows by calling the page's table methods directly. A typical
 * test pushes the page, routes a reply, triggers an edit by tap or direct call, drains the loads
 * and the main loop, then compares page and account. A row shows the new value as soon as it is
 * entered, while the account changes when the server accepts it, so several checks sit
 * deliberately before or after settleLoads().
 */
#include "account/QVDatePickerView.h"
#include "account/QVLoginOpenID.h"
#include "account/QVPhoneValidViewController.h"
#include "account/QVUserEditViewController.h"
#include "account/QVUserInfo.h"
#include "account/QVUserNameInputPopView.h"
#include "account/UserLoginStore.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/account/AccountTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVTableView.h"
#include "web/QVWebBridgeViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::Reply;

constexpr const char* kUpdatePath = "/usercenter/update_member.php";

class ProfileEditTest : public accounttest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& account = QVAccount::sharedInstance();
        account.setUserInfo(QVUserInfo::fromDictionary(profile));
        account.setTitle("给自己起个响亮的昵称吧");
        // Registered after the seeding above, so nothing posted by the seeding can reach the
        // counter. A test that expects changes == 1 therefore counts from a filled account.
        fnd::NotificationCenter::defaultCenter().addObserver(this, QVAccount::kQVUserDidChangeUserInfo,
                                                             [this](const fnd::Notification&) { ++changes; });
    }
    void TearDown() override {
        // The callback captures this, so it has to be gone before the fixture is destroyed.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        ShellTest::TearDown();
    }
    void open() { push(page); }
    // Calling this again replaces the earlier reply, which the tests with several cases rely on.
    // Body and status are captured by value because the handler runs after this function has
    // returned.
    void answer(const std::string& body, int status = 200) {
        plain.route("POST", kUpdatePath, [body, status](const auto&) { return Reply::json(body, status); });
    }
    // The order matters: once the loads have ended, their completions can still be waiting on the
    // main loop, and running it until idle delivers them before the caller checks anything.
    void settleLoads() {
        qvtest::waitForLoadsToEnd();
        fnd::RunLoop::main().runUntilIdle();
    }
    // Asks the page for a newly configured cell, so the result reflects the page's present state
    // and the row need not be on screen. Rows follow contentArray: 0 name, 1 gender, 2 city, 3
    // birthday, 4 verification, 6 phone; row 5 has an empty value.
    std::shared_ptr<ui::TableViewCell> cell(long row) {
        return page->tableViewCellForRowAtIndexPath(*page->tableView(), {0, row});
    }
    std::string value(long row) {
        // The "?" fallback keeps a cell without a value label distinct from a label whose text is
        // empty.
        const auto label = std::dynamic_pointer_cast<ui::Label>(
            cell(row)->contentView()->viewWithTag(QVUserEditViewController::kValueLabelTag));
        return label ? label->text() : "?";
    }
    // Gives an empty string both when the accessory is no button and when the button has no title,
    // so a check against "" does not tell these apart.
    std::string accessoryTitle(long row) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(cell(row)->accessoryView());
        return button ? button->currentTitle().value_or("") : "";
    }
    void select(long row) { page->tableViewDidSelectRowAtIndexPath(*page->tableView(), {0, row}); }
    // The pop-up is attached to the window and not to the page's view, so the search covers the
    // window's direct subviews. It returns null when none is open, and the first one found
    // otherwise, so a leftover pop-up would be mistaken for a new one.
    std::shared_ptr<QVUserNameInputPopView> popUp() const {
        for (const auto& view : shell->window->subviews())
            if (auto popView = std::dynamic_pointer_cast<QVUserNameInputPopView>(view)) return popView;
        return nullptr;
    }

    fnd::Json profile{{"username", "球迷小王"}, {"gender", "男"},   {"city", "北京"}, {"birthday", "1990-06-18"},
                      {"isauth", "0"},          {"authinfo", ""}, {"phone", ""},    {"change", true}};
    // Built with the fixture, before SetUp() fills the account. That works because the page reads
    // the profile when its view loads; flags such as isNewUser can still be set until open().
    std::shared_ptr<QVUserEditViewController> page = ui::ViewController::create<QVUserEditViewController>();
    int changes = 0;
};

TEST_F(ProfileEditTest, RowsAtLoad) {
    // The flags are tried in several JSON forms. change counts as true for both true and 1; a null
    // isauth shows the same text as "0", while "1" and "2" both show as verified.
    const struct {
        const char* name;
        fnd::Json change, isauth, phone;
        bool nameEditable;
        std::string authState, phoneButton, phoneValue;
    } cases[] = {
        {"nickname changeable, not verified, no phone", true, "0", "", true, "未认证", "点击绑定", ""},
        {"nickname fixed, verified, phone bound", false, "1", "13800138000", false, "已认证", "", "13800138000"},
        {"verification missing", 1, nullptr, "", true, "未认证", "点击绑定", ""},
        {"verified by another value", 1, "2", "", true, "已认证", "点击绑定", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile["change"] = c.change;
        profile["isauth"] = c.isauth;
        profile["phone"] = c.phone;
        QVAccount::sharedInstance().setUserInfo(QVUserInfo::fromDictionary(profile));
        // The rows are filled at load, so a new profile needs a new page. Asking for view() loads
        // it without pushing it.
        page = ui::ViewController::create<QVUserEditViewController>();
        page->view();
        EXPECT_EQ(page->title(), "设置");
        EXPECT_EQ(page->categoryArray().size(), 7u);
        EXPECT_EQ(page->contentArray,
                  (std::vector<std::string>{"球迷小王", "男", "北京", "1990-06-18", c.authState, "", c.phoneValue}));
        EXPECT_EQ(cell(0)->accessoryType(), c.nameEditable ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                           : ui::TableViewCellAccessoryType::None);
        // The verification button keeps its title even when the state beside it is already
        // verified; the phone button below goes away once a number is bound.
        EXPECT_EQ(accessoryTitle(4), "点击认证");
        EXPECT_EQ(accessoryTitle(6), c.phoneButton);
        EXPECT_EQ(cell(2)->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell(5)->accessoryType(), ui::TableViewCellAccessoryType::None);
        EXPECT_EQ(page->logoutButton()->currentTitle(), "注销登录");
        // The arrow alone proves little, so the row is also selected: a fixed nickname must open
        // no pop-up.
        select(0);
        EXPECT_EQ(popUp() != nullptr, c.nameEditable);
        // Without this the first case's pop-up would stay in the window and the second case, which
        // expects none, would find it.
        if (const auto popView = popUp()) popView->removeFromSuperview();
    }
}

TEST_F(ProfileEditTest, RenameAcceptedOnceThenFixed) {
    open();
    answer(R"({"status":"success","info":"昵称修改成功"})");
    select(0);
    auto popView = popUp();
    ASSERT_TRUE(popView);
    // The prompt is the title that SetUp() gave the account, not a text of the pop-up itself.
    EXPECT_EQ(popView->contentLabel()->text(), "给自己起个响亮的昵称吧");
    popView->inputTextView()->setText("球迷大王");
    accounttest::tap(popView->othersButton());
    // Checked before the loads settle: the row takes the typed name without waiting for the
    // server.
    EXPECT_EQ(value(0), "球迷大王");
    settleLoads();
    EXPECT_EQ(plain.lastRequest(kUpdatePath)->param("name"), "球迷大王");
    EXPECT_EQ(toast(), "昵称修改成功");
    // The name is kept in two places, on the account and inside its user info, and an accepted
    // rename has to update both.
    EXPECT_EQ(QVAccount::sharedInstance().userName(), "球迷大王");
    EXPECT_EQ(QVAccount::sharedInstance().userInfo()->username, "球迷大王");
    // Acceptance also uses up the right to rename. The flag turns false locally, without a new
    // profile being fetched, and row 0 loses its arrow and stops reacting.
    EXPECT_FALSE(QVAccount::sharedInstance().userInfo()->change);
    // Name and flag change together but must be announced once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(cell(0)->accessoryType(), ui::TableViewCellAccessoryType::None);
    // Gives the first pop-up time to leave the window. If it were still there, the check after
    // select(0) would find it and fail for the wrong reason.
    qvtest::advance(1);
    select(0);
    EXPECT_FALSE(popUp());
}

TEST_F(ProfileEditTest, RepliesOfAnUpdate) {
    open();
    // A dictionary reply has its info text shown whether the update was accepted or refused;
    // status alone decides about storing. A reply of another shape, here an array, gets the page's
    // own failure text.
    const struct {
        const char* name;
        std::string body;
        int status;
        std::string toast;
        bool stored;
    } cases[] = {
        {"accepted", R"({"status":"success","info":"资料已保存"})", 200, "资料已保存", true},
        {"refused", R"({"status":"error","info":"城市不存在"})", 200, "城市不存在", false},
        {"not a dictionary", R"(["ok"])", 200, "提交失败", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one account, so the city is put back first. An accepted case would
        // otherwise leave 杭州 behind and the refused one could not show that nothing was stored.
        // The counter is cleared after this write, so it covers the update alone.
        QVAccount::sharedInstance().userInfo()->city = "北京";
        changes = 0;
        answer(c.body, c.status);
        page->updateUserInfoWithCity("杭州");
        settleLoads();
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(QVAccount::sharedInstance().userInfo()->city, c.stored ? "杭州" : "北京");
        EXPECT_EQ(changes, c.stored ? 1 : 0);
        qvtest::advance(5);
    }
    // For a server error the exact wording is left open: some toast must appear and the birthday
    // must keep its seeded value.
    answer("{}", 500);
    page->updateUserInfoWithBirthday("2000-01-01");
    settleLoads();
    EXPECT_NE(toast(), "");
    EXPECT_EQ(QVAccount::sharedInstance().userInfo()->birthday, "1990-06-18");
}

TEST_F(ProfileEditTest, GenderSheetAndBirthdayPicker) {
    open();
    answer(R"({"status":"success","info":"资料已保存"})");
    select(1);
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "性别选择");
    // Cancelling is tried before any choice is sent, because lastRequest() would otherwise find an
    // earlier request and the check for none would mean nothing.
    sheet->tapButtonWithTitle("取消");
    settleLoads();
    EXPECT_FALSE(plain.lastRequest(kUpdatePath));
    select(1);
    ui::ActionSheet::topSheet()->tapButtonWithTitle("女");
    // As with the name, the row changes ahead of the reply, while the account is checked after it.
    EXPECT_EQ(value(1), "女");
    settleLoads();
    EXPECT_EQ(plain.lastRequest(kUpdatePath)->param("gender"), "女");
    EXPECT_EQ(QVAccount::sharedInstance().userInfo()->gender, "女");

    // Closing the picker without moving it sends the birthday again.
    select(3);
    // The picker slides in, so its date is read after the full slide. It must open on the
    // profile's birthday and not on today's date.
    qvtest::advance(QVDatePickerView::kSlideDuration);
    EXPECT_EQ(fnd::formatDate(page->datePickerView()->datePicker()->date(), "yyyy-MM-dd"), "1990-06-18");
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "profile-date.png"));
    page->datePickerView()->dismiss();
    // The request is looked for after the picker has slid out again and the loads have ended.
    qvtest::advance(QVDatePickerView::kSlideDuration);
    settleLoads();
    EXPECT_EQ(plain.lastRequest(kUpdatePath)->param("birthday"), "1990-06-18");
    EXPECT_EQ(value(3), "1990-06-18");
}

TEST_F(ProfileEditTest, AReplyAfterThePageClosedIsStillStored) {
    open();
    // The answer is held until the page has gone.
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    // The handler shares ownership of the gate, so the gate lasts as long as the route does.
    plain.route("POST", kUpdatePath, [gate](const auto&) {
        return gate->pass(Reply::json(R"({"status":"success","info":"资料已保存"})"));
    });
    page->updateUserInfoWithGender("女");
    // A weak reference, so that watching the page does not keep it alive.
    const std::weak_ptr<QVUserEditViewController> weak = page;
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // The navigation stack has let go of the page and this drops the fixture's own reference.
    // Expiry then proves that the pending request does not hold the page either, and that the
    // reply really arrives without one.
    page.reset();
    EXPECT_TRUE(weak.expired());
    gate->open();
    settleLoads();
    EXPECT_EQ(QVAccount::sharedInstance().userInfo()->gender, "女");
    EXPECT_EQ(changes, 1);
    // The account is updated and announces it, but a page that has gone must not put a toast over
    // whatever is shown now.
    EXPECT_EQ(toast(), "");
}

TEST_F(ProfileEditTest, ARenameAcceptedAfterTheLogoutStoresNothing) {
    open();
    // The answer is held until the user has logged out.
    const auto gate = std::make_shared<qvtest::ReplyGate>();
    plain.route("POST", kUpdatePath, [gate](const auto&) {
        return gate->pass(Reply::json(R"({"status":"success","info":"昵称修改成功"})"));
    });
    page->updateUserInfoWithUserName("球迷大王");
    accounttest::tap(page->logoutButton());
    settle();
    // The logout must be complete before the gate opens, or the reply would meet a signed-in
    // account and the test would prove nothing.
    ASSERT_EQ(depth(), 1u);
    gate->open();
    settleLoads();
    // A late success must not bring the name back for a user who has left. The zero count also
    // shows that the logout itself does not post the user info notification.
    EXPECT_FALSE(QVAccount::sharedInstance().userName());
    EXPECT_FALSE(QVAccount::sharedInstance().userInfo());
    EXPECT_EQ(changes, 0);
}

TEST_F(ProfileEditTest, BoundPhoneReplacesTheButton) {
    open();
    EXPECT_EQ(accessoryTitle(6), "点击绑定");
    const auto bind = std::dynamic_pointer_cast<ui::Button>(cell(6)->accessoryView());
    // One handler serves both accessory buttons and goes by the button it is given: the one from
    // row 6 leads to phone validation, the one from row 4 further down to the verification web
    // page.
    page->btnClickAction(*bind);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVPhoneValidViewController>(top()));
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // Changed while the page is open: row 6 must show the number and drop its button without the
    // page being reloaded.
    QVAccount::sharedInstance().setPhone("13800138000");
    EXPECT_EQ(value(6), "13800138000");
    EXPECT_EQ(accessoryTitle(6), "");

    page->btnClickAction(*std::dynamic_pointer_cast<ui::Button>(cell(4)->accessoryView()));
    settle();
    const auto web = std::dynamic_pointer_cast<QVWebBridgeViewController>(top());
    ASSERT_TRUE(web);
    // The parts are dereferenced next, so a missing URL has to stop the test here.
    ASSERT_TRUE(web->URL());
    EXPECT_EQ(web->URL()->scheme(), "https");
    EXPECT_EQ(web->URL()->host(), "u.qv.quorvex.test");
    EXPECT_EQ(web->URL()->path(), "/usercenter/auth.php");
}

TEST_F(ProfileEditTest, NewUserMustChooseAName) {
    // A new user has signed in but has no profile yet. Logging out removes the one SetUp() stored,
    // and it has to happen before the page loads its rows.
    QVAccount::sharedInstance().logout();
    page->isNewUser = true;
    open();
    // With no back button, the bottom button is the way out, and it is titled as a confirmation
    // instead of a logout.
    EXPECT_TRUE(page->navigationItem().hidesBackButton());
    EXPECT_EQ(page->logoutButton()->currentTitle(), "确认");
    EXPECT_EQ(page->contentArray[0], "");
    EXPECT_EQ(page->contentArray[4], "未认证") << "no profile, no verification";
    // Nobody selected row 0; the page opens the pop-up by itself when the user is new.
    auto popView = popUp();
    ASSERT_TRUE(popView);
    EXPECT_TRUE(popView->isSingleOkAction());
    qvtest::advance(1);
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "profile-new-user.png"));
    // Confirming without a name is stopped with a toast, and the depth of 2 shows that the page
    // stays.
    accounttest::tap(page->logoutButton());
    EXPECT_EQ(toast(), "用户名不能为空");
    EXPECT_EQ(depth(), 2u);

    answer(R"({"status":"success","info":"昵称修改成功"})");
    popView->inputTextView()->setText("新来的球迷");
    // In the single-button form cancelButton() is the OK button and submits the text, unlike the
    // two-button form, where othersButton() does.
    accounttest::tap(popView->cancelButton());
    EXPECT_EQ(value(0), "新来的球迷");
    settleLoads();
    // No profile fetched yet: the account takes the name, there is nothing else to store into.
    EXPECT_EQ(QVAccount::sharedInstance().userName(), "新来的球迷");
    EXPECT_FALSE(QVAccount::sharedInstance().userInfo());
    // The same button that refused to leave before now closes the page, since a name has been
    // accepted.
    accounttest::tap(page->logoutButton());
    settle();
    EXPECT_EQ(depth(), 1u);
}

TEST_F(ProfileEditTest, ANewUserWhoseNameIsRefusedIsAskedAgain) {
    QVAccount::sharedInstance().logout();
    page->isNewUser = true;
    open();
    answer(R"({"status":"error","info":"昵称已被使用"})");
    // The first pass uses the pop-up opened at load and is refused. Its end reopens the pop-up and
    // switches the reply to success, so the second pass starts from there and is accepted.
    for (const char* name : {"重名的球迷", "新来的球迷"}) {
        SCOPED_TRACE(name);
        // Clears the toast of the pass before, including what the confirm tap at its end may have
        // shown.
        ui::Toast::resetForTesting();
        auto popView = popUp();
        ASSERT_TRUE(popView);
        EXPECT_TRUE(popView->isSingleOkAction());
        popView->inputTextView()->setText(name);
        accounttest::tap(popView->cancelButton());
        settleLoads();
        const bool refused = std::string(name) == "重名的球迷";
        EXPECT_EQ(toast(), refused ? "昵称已被使用" : "昵称修改成功");
        qvtest::advance(1);
        // The pop-up closes after submitting even if the name is refused, so the one found in the
        // next pass must come from select(0).
        ASSERT_FALSE(popUp());
        select(0);
        // After a refusal the confirm button must still not let the user out. The new reply is
        // routed before the next pass submits its name.
        if (refused) {
            accounttest::tap(page->logoutButton());
            EXPECT_EQ(depth(), 2u);
            answer(R"({"status":"success","info":"昵称修改成功"})");
        }
    }
    EXPECT_FALSE(popUp()) << "an accepted name is not asked for again";
    accounttest::tap(page->logoutButton());
    settle();
    EXPECT_EQ(depth(), 1u);
}

TEST_F(ProfileEditTest, LogoutClearsTheWholeSignIn) {
    // The cookies sit on a domain other than the site's own, so a logout that cleared the site's
    // domain alone would fail the loop at the end.
    accounttest::signInCookies("球迷小王", ".elsewhere.quorvex.test");
    setQVLoginOpenID("OPEN-球迷小王");
    UserLoginStore::write(fnd::Json{{UserLoginStore::kShortTimeName, "球迷小王"},
                                    {UserLoginStore::kOpenID, "OPEN-球迷小王"},
                                    {UserLoginStore::kOpentype, "qq"},
                                    {UserLoginStore::kOpenpic, "http://img/a.png"},
                                    {UserLoginStore::kUdid, "UDID-TEST"}});
    open();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "profile.png"));
    accounttest::tap(page->logoutButton());
    settle();
    // The store is compared as a whole: the device id belongs to the device and survives, while
    // the name, open id, type and picture written above must be gone.
    EXPECT_EQ(accounttest::loginStore(), (fnd::Json{{UserLoginStore::kUdid, "UDID-TEST"}}));
    EXPECT_EQ(depth(), 1u);
    EXPECT_FALSE(QVLoginOpenID());
    EXPECT_FALSE(QVAccount::sharedInstance().userName());
    EXPECT_FALSE(QVAccount::sharedInstance().userInfo());
    for (const auto& cookie : fnd::CookieStore::shared().cookies()) EXPECT_NE(cookie.name, QVAccount::kAuthCookieName);
}

}  // namespace
