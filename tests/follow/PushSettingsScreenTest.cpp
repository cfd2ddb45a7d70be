/*
 * Drives the push settings screen and the label screen inside a real window and navigation
 * controller, without touch events: the tests call the handlers and layout methods themselves.
 * State is prepared in the shared team store and the user defaults before a screen is shown. The
 * results are then read from the views, the stored setting, the push service's record of calls and
 * the navigation stack.
 */
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "follow/PushConfig.h"
#include "follow/PushSettingVController.h"
#include "follow/PushTeamSelectVController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/PushService.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableViewCell.h"
#include "tests/follow/FollowTestSupport.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

namespace {

class PushScreens : public ::testing::Test {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    // Kept as a member so that tests can count the controllers on the stack after a row is
    // selected.
    std::shared_ptr<ui::NavigationController> nav;

    template <class T>
    std::shared_ptr<T> show() {
        auto screen = ui::ViewController::create<T>();
        nav = BaseNAViewController::create(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Queued main-loop work is finished before layout is forced, so cells and subviews can be
        // read as soon as show() returns.
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return screen;
    }
};

TEST_F(PushScreens, TheSwitchRegistersOrUnregistersAndGreysTheLabelRow) {
    const auto screen = show<PushSettingVController>();
    EXPECT_EQ(screen->title(), "推送消息设置");
    EXPECT_TRUE(screen->pushSysState());
    auto& table = *screen->tableV();
    const auto toggle = std::dynamic_pointer_cast<ui::Switch>(
        table.cellForRowAtIndexPath(ui::IndexPath{0, 0})->accessoryView());
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "push-settings.png"));

    toggle->setOn(false);
    // The handler is called by hand after setOn. The count of exactly 1 below also requires that
    // setOn does not trigger it a second time.
    screen->switchBtnClickEvent(*toggle);
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey("PUSH_SETTING_DIC")["on-of"], "0");
    EXPECT_EQ(kit::PushService::shared().unregisterCount(), 1);
    window->layoutIfNeeded();
    // Looked up again after the layout pass, because a reload may have put another cell in this
    // row.
    auto row = table.cellForRowAtIndexPath(ui::IndexPath{0, 1});
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isUserInteractionEnabled());
    EXPECT_EQ(row->textLabel()->textColor(), gfx::Color::rgb255(180, 180, 180));
    screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    toggle->setOn(true);
    screen->switchBtnClickEvent(*toggle);
    EXPECT_TRUE(PushConfig::pushGetSwitchState());
    // One entry in the list means that showing the screen did not register by itself; only
    // switching on did.
    EXPECT_EQ(kit::PushService::shared().registeredTypeMasks(), (std::vector<int>{7}));
    window->layoutIfNeeded();
    row = table.cellForRowAtIndexPath(ui::IndexPath{0, 1});
    EXPECT_TRUE(row->isUserInteractionEnabled());
    screen->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    // The push is given the run loop before the stack is counted.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(PushScreens, LabelGridOnANarrowScreen) {
    followtest::loadCatalogue(followtest::smallCatalogue());
    auto& store = AttentionTeamManager::sharedManager();
    store.setFocusElememtStateWithTeamInfo(followtest::child(1, 1));  // 江东流星, 银河超级联赛
    store.teamALlHotLabel = {"篮球", "NBA", "银河超级联赛", "足球", "海城飞鲨", "东岸联赛"};
    fnd::UserDefaults::standard().setString("0", KRTOnlyCara::kSelectedKey);
    const auto screen = show<PushTeamSelectVController>();
    EXPECT_EQ(screen->title(), "推送标签");
    // A 320-point-wide screen (as after a rotation, the grid is laid out again).
    screen->view()->setFrame({0, 0, 320, 480});
    screen->screatHotLabelsInScrollV();
    const auto& buttons = screen->scrollV()->subviews();
    // Exactly six subviews: laying the grid out again must replace the earlier buttons, not add to
    // them.
    ASSERT_EQ(buttons.size(), 6u);
    // Columns are 77 apart (64 wide plus a gap of 13). The fourth ends at 244 + 64 = 308, so a
    // fifth does not fit into 320 and the next button starts a new row at 13 + 49 + 13 = 75.
    const std::vector<gfx::Rect> frames{{13, 13, 64, 49},  {90, 13, 64, 49},  {167, 13, 64, 49},
                                        {244, 13, 64, 49}, {13, 75, 64, 49}, {90, 75, 64, 49}};
    // The stored sport "0" accounts for 篮球 and NBA, the followed team for its league 银河超级联赛 and
    // its sport 足球.
    const std::vector<bool> marked{true, true, true, true, false, false};
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(buttons[index]);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame(), frames[index]) << index;
        EXPECT_EQ(button->isSelected(), marked[index]) << index;
    }
    EXPECT_EQ(screen->scrollV()->contentSize(), (gfx::Size{320, 75 + 13 + 49}));
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "push-labels.png"));
}

TEST_F(PushScreens, NoHotLabelsLeaveOneEmptyRow) {
    const auto screen = show<PushTeamSelectVController>();
    screen->view()->setFrame({0, 0, 320, 480});
    screen->screatHotLabelsInScrollV();
    EXPECT_TRUE(screen->scrollV()->subviews().empty());
    // The height is computed as if there were one row: 13 + 13 + 49 = 75, not 0.
    EXPECT_EQ(screen->scrollV()->contentSize(), (gfx::Size{320, 13 + 13 + 49}));
}

}  // namespace
