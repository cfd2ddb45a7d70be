/*
 * Checks alerts, action sheets, the edit menu and the pasteboard through their own interfaces,
 * without drawing them in windows. Taps are made by button or item title or index, and the
 * resulting callbacks are collected as strings, so one vector comparison checks both what was
 * reported and in which order. The menu and the pasteboard are shared objects, so their tests
 * count on finding them empty at the start.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/core/View.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

// One log serves both kinds of delegate. For a sheet it overrides just the click, so a tapped
// sheet leaves a single event here, while a tapped alert leaves three.
class AlertLog : public AlertViewDelegate, public ActionSheetDelegate {
public:
    std::vector<std::string> events;
    void alertViewClickedButtonAtIndex(AlertView& a, long i) override {
        events.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag()));
    }
    void alertViewWillDismissWithButtonIndex(AlertView&, long i) override { events.push_back("willDismiss " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(AlertView&, long i) override { events.push_back("didDismiss " + std::to_string(i)); }
    void actionSheetClickedButtonAtIndex(ActionSheet&, long i) override { events.push_back("sheet " + std::to_string(i)); }
};

}  // namespace

TEST(AlertTest, CancelIsZeroAndOthersFollow) {
    auto log = std::make_shared<AlertLog>();
    // Held weakly so that, once the block below ends, nothing in the test keeps the alert alive.
    std::weak_ptr<AlertView> weak;
    {
        auto alert = AlertView::create("提示", "确定要全部清空吗", log, "取消", {"确定", "更多"});
        alert->setTag(102);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
        // Cancel has 0 and the two titles given at creation have 1 and 2, so the next free index
        // is 3.
        EXPECT_EQ(alert->addButtonWithTitle("再来"), 3);
        alert->show();
        weak = alert;
    }
    ASSERT_EQ(AlertView::shownAlerts().size(), 1u);  // kept alive while shown
    EXPECT_TRUE(weak.lock()->tapButtonWithTitle("确定"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"clicked 1 tag 102", "willDismiss 1", "didDismiss 1"}));
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    // Dismissal gave up the last strong reference, so the alert is destroyed and not merely
    // hidden.
    EXPECT_TRUE(weak.expired());
}

TEST(AlertTest, WithoutCancelTheFirstOtherIsZeroAndBadIndexesAreRefused) {
    auto log = std::make_shared<AlertLog>();
    auto alert = AlertView::create("发送结果", "", log, std::nullopt, {"确定"});
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_FALSE(alert->tapButtonAtIndex(0));  // not shown
    alert->show();
    EXPECT_FALSE(alert->tapButtonAtIndex(5));
    EXPECT_EQ(alert->buttonTitleAtIndex(5), "");
    // Dismissing from code reports the two dismissal steps but no click, even though a button
    // index is passed.
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(log->events, (std::vector<std::string>{"willDismiss 0", "didDismiss 0"}));
}

TEST(AlertTest, ActionSheetIndexesPutDestructiveFirstAndCancelLast) {
    auto log = std::make_shared<AlertLog>();
    auto sheet = ActionSheet::create("请选择", log, "取消", "删除", {"保存图片", "分享图片"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    // Destructive 0, the two others 1 and 2, then cancel at 3. The button added next takes 3 and
    // pushes cancel to 4, so a cancel index read before an addition is out of date after it.
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->addButtonWithTitle("用Safari打开"), 3);
    EXPECT_EQ(sheet->cancelButtonIndex(), 4);
    sheet->setTag(7);
    sheet->showInView(View::create());
    EXPECT_EQ(ActionSheet::topSheet(), sheet);
    EXPECT_TRUE(sheet->tapButtonWithTitle("分享图片"));
    EXPECT_EQ(log->events, (std::vector<std::string>{"sheet 2"}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST(AlertTest, MenuShowsOnlyWithItemsAndTargetAndHidesBeforeTheAction) {
    auto& menu = MenuController::sharedMenuController();
    std::vector<std::string> order;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        &order, kMenuControllerDidHideMenuNotification, [&](const fnd::Notification&) { order.push_back("hidden"); });
    // Neither items nor a target have been set yet, so the request to show is refused.
    menu.setMenuVisible(true);
    EXPECT_FALSE(menu.isMenuVisible());
    auto root = View::create({0, 0, 320, 480});
    auto view = View::create({0, 100, 320, 44});
    root->addSubview(view);
    menu.setMenuItems({{"复制", "copyComment:", [&] { order.push_back("copy"); }}, {"举报", "report:", nullptr}});
    menu.setTargetRect({100, 10, 20, 20}, view);
    menu.setMenuVisible(true, true);
    EXPECT_TRUE(menu.isMenuVisible());
    // The target is at y 110 in root (100 + 10) with its middle at x 110. A bar 120 wide centred
    // there starts at 50, and its bottom, 74 + 36 = 110, touches the target's top.
    EXPECT_EQ(menu.menuFrame(), (gfx::Rect{50, 74, 120, 36}));
    EXPECT_TRUE(menu.tapItemWithTitle("复制"));
    EXPECT_EQ(order, (std::vector<std::string>{"hidden", "copy"}));
    EXPECT_FALSE(menu.tapItemAtIndex(0));
    // The observer writes to the local vector by reference, so it has to go before the test
    // returns.
    fnd::NotificationCenter::defaultCenter().removeObserverById(observer);
}

TEST(AlertTest, PasteboardKeepsTheLastCopy) {
    auto& board = svc::Pasteboard::generalPasteboard();
    EXPECT_FALSE(board.string());
    board.setString("http://www.quorvex.test/a");
    EXPECT_EQ(board.string(), "http://www.quorvex.test/a");
    // An image replaces the string instead of joining it; each of the two writes adds one to the
    // change count.
    board.setImage(gfx::Image::filled(gfx::Color::black(), {2, 2}));
    EXPECT_FALSE(board.string());
    EXPECT_TRUE(board.image());
    EXPECT_EQ(board.changeCount(), 2);
}
