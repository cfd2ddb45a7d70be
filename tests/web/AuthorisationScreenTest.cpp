/*
 * Drives the authorisation page, a table of six platform rows with a switch each, and checks what
 * a flip does to the share service, to the trade login and to the row itself. Setup marks QQ and
 * the shopping login as authorised before the page is created, so rows 3 and 5 start switched on.
 * Tests find a switch by row and tag, flip it as a tap would and mostly advance the time before
 * reading the result. Both services are shared objects, so what one step sets still holds for the
 * later steps of a test.
 */
#include "web/UMSocialLoginViewController.h"

#include <gtest/gtest.h>

#include "account/AuthorizeManager.h"
#include "platform/kits/ShareService.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/web/WebTestShell.h"
#include "ui/QVTableView.h"

namespace {

class AuthorisationScreenTest : public WebShellTest {
protected:
    void SetUp() override {
        // The base setup comes first, as the navigation controller used below belongs to the
        // shell.
        WebShellTest::SetUp();
        kit::ShareService::shared().setAuthorizedForTesting(kit::kSharePlatformQQ, true);
        kit::TradeLoginKit::shared().setLoggedInForTesting(std::string("飞鹰迷"));
        screenUnderTest = ui::ViewController::create<UMSocialLoginViewController>();
        navigation()->pushViewController(screenUnderTest, false);
        advance(0.5);
        screenUnderTest->snsTableView()->layoutIfNeeded();
    }
    // Looked up anew on each call, since a reload may put a different cell into the row.
    std::shared_ptr<ui::TableViewCell> cell(long row) {
        return screenUnderTest->snsTableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    }
    std::shared_ptr<ui::Switch> switchOf(long row, long tag) {
        // Gives null if the row has no view with this tag or if that view is not a switch.
        return std::dynamic_pointer_cast<ui::Switch>(cell(row)->viewWithTag(tag));
    }
    void flip(const std::shared_ptr<ui::Switch>& switcher, bool on) {
        // The value is set before the event is sent, so the page's handler already reads the new
        // state.
        switcher->setOn(on);
        switcher->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    }

    std::shared_ptr<UMSocialLoginViewController> screenUnderTest;
};

}  // namespace

TEST_F(AuthorisationScreenTest, RowsShowEachPlatformsStateWithTheirSwitches) {
    EXPECT_EQ(screenUnderTest->title(), "授权管理");
    ASSERT_EQ(screenUnderTest->platformInfoArray().size(), 6u);
    // The switch tags in row order. Row 3 is QQ with tag 14, row 4 is Weibo with tag 10, and the
    // last row is the shopping login with tag 888.
    const long tags[] = {16, 25, 28, 14, 10, 888};
    for (long row = 0; row < 6; ++row) {
        const auto switcher = switchOf(row, tags[row]);
        ASSERT_TRUE(switcher) << row;
        // The centre lies at x = 280, which is 40 points in from the right edge of a width of 320.
        EXPECT_DOUBLE_EQ(switcher->center().x, 320 - 40);
    }
    EXPECT_TRUE(switchOf(3, 14)->isOn());
    EXPECT_EQ(cell(3)->textLabel()->text(), "已授权");
    EXPECT_FALSE(switchOf(0, 16)->isOn());
    EXPECT_EQ(cell(0)->textLabel()->text(), "尚未授权");
    EXPECT_TRUE(switchOf(5, 888)->isOn());
    // A logged-in shopping row shows the account's name where the QQ row shows a general
    // "authorised" text.
    EXPECT_EQ(cell(5)->textLabel()->text(), "飞鹰迷");
    // The argument is a number, despite the method's name.
    EXPECT_EQ(UMSocialLoginViewController::dictWithPlatformName(1)["name"], "微信");
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "authorisation.png"));
}

TEST_F(AuthorisationScreenTest, OnAuthorisesAndAFailurePutsTheSwitchBack) {
    flip(switchOf(4, 10), true);  // Weibo
    advance(0.5);
    // One call, with platform 0: the switch's tag 10 is not the number handed to the share
    // service.
    EXPECT_EQ(kit::ShareService::shared().authorizeCalls(), std::vector<int>{0});
    EXPECT_TRUE(switchOf(4, 10)->isOn());
    advance(5);
    fnd::Error refused;
    refused.code = 1;
    kit::ShareService::shared().setAuthorizeErrorForTesting(refused);
    flip(switchOf(0, 16), true);
    advance(0.5);
    // The flip itself had turned the switch on, so finding it off shows that the page put it back
    // after the error.
    EXPECT_FALSE(switchOf(0, 16)->isOn());
}

TEST_F(AuthorisationScreenTest, OffConfirmsThenCancelsAndCancellingTheConfirmationTurnsItBackOn) {
    // Switching off does not revoke anything yet; it opens a sheet. Cancelling leaves the service
    // authorised and has to turn the switch on again, while confirming revokes the authorisation
    // and changes the row's text.
    flip(switchOf(3, 14), false);
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->tapButtonWithTitle("取消"));
    EXPECT_TRUE(switchOf(3, 14)->isOn());
    EXPECT_TRUE(kit::ShareService::shared().isAuthorized(kit::kSharePlatformQQ));

    flip(switchOf(3, 14), false);
    sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->tapButtonWithTitle("解除授权"));
    advance(0.5);
    EXPECT_FALSE(kit::ShareService::shared().isAuthorized(kit::kSharePlatformQQ));
    EXPECT_FALSE(switchOf(3, 14)->isOn());
    EXPECT_EQ(cell(3)->textLabel()->text(), "尚未授权");
}

TEST_F(AuthorisationScreenTest, TheShoppingRowLogsInAndOutThroughTheTradeHelper) {
    flip(switchOf(5, 888), false);
    ASSERT_TRUE(ui::ActionSheet::topSheet()->tapButtonWithTitle("解除授权"));
    EXPECT_EQ(kit::TradeLoginKit::shared().logoutCount(), 1);
    advance(0.5);
    // The shopping row goes through the trade login, so the share service must see no authorise
    // call.
    EXPECT_TRUE(kit::ShareService::shared().authorizeCalls().empty());
    // Together with the 0.5 above, this row is read 1.1 after the confirmation, later than the
    // share platforms' rows.
    advance(0.6);
    EXPECT_FALSE(switchOf(5, 888)->isOn());
    EXPECT_EQ(cell(5)->textLabel()->text(), "尚未授权");

    // An empty name still counts as a successful login. With no name to show, the row falls back
    // to the general "authorised" text.
    kit::TradeLoginKit::shared().setAuthorizationAnswerForTesting(std::string(""));
    flip(switchOf(5, 888), true);
    // Read before any time is advanced: the type has to be set as soon as the flip is handled.
    EXPECT_EQ(AuthorizeManager::sharedManager().currentAuthType(), 4);
    advance(0.5);
    EXPECT_TRUE(switchOf(5, 888)->isOn());
    EXPECT_EQ(cell(5)->textLabel()->text(), "已授权");

    advance(5);
    kit::TradeLoginKit::shared().setLoggedInForTesting(std::nullopt);
    // The login was taken away behind the page's back, so the table is reloaded to bring the row
    // up to date before the next flip.
    screenUnderTest->snsTableView()->reloadData();
    // Unlike the empty string above, nullopt stands for a login that did not succeed, and the
    // switch has to go back to off.
    kit::TradeLoginKit::shared().setAuthorizationAnswerForTesting(std::nullopt);
    flip(switchOf(5, 888), true);
    advance(0.5);
    EXPECT_FALSE(switchOf(5, 888)->isOn());
}
