/*
 * Puts navigation and tab bar controllers on show in a 320 by 480 window and checks their bars,
 * insets, delegates and gestures, along with the registry that makes controllers by name. Most
 * tests build a controller tree, show it through the fixture, then push, tap or drag and read the
 * bars and stacks back. Animated changes finish only when a test advances the manual clock. Views
 * need a layout pass before a tap can find them, hence the repeated layout calls.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/controller/TableViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

using namespace ui;

namespace {

class ContainerTest : public ManualClockTest {
protected:
    std::shared_ptr<Window> window = Window::create({0, 0, 320, 480});
    // Installs the root, lets queued work finish and then lays out, so that frames are settled
    // when it returns.
    void show(const std::shared_ptr<ViewController>& root) {
        window->setRootViewController(root);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
};

class Tabs : public TabBarControllerDelegate {
public:
    bool allow = true;
    std::vector<std::string> events;
    bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController& c) override {
        // Logged before the answer is given, so a refused tap still leaves a "should" entry but no
        // "did".
        events.push_back("should " + c.title());
        return allow;
    }
    void tabBarControllerDidSelectViewController(TabBarController&, ViewController& c) override {
        events.push_back("did " + c.title());
    }
};

std::shared_ptr<ViewController> titled(const std::string& title) {
    auto c = ViewController::create();
    c->setTitle(title);
    return c;
}

}  // namespace

TEST_F(ContainerTest, BarShowsBackTitleItemsAndFixedSpaces) {
    auto first = titled("比赛");
    auto nav = NavigationController::create(first);
    show(nav);
    auto second = titled("详情");
    auto custom = View::create({0, 0, 30, 30});
    // The negative space pulls the custom view left of the bar's 16-point margin, to x = 6.
    second->navigationItem().setLeftBarButtonItems({BarButtonItem::fixedSpace(-10), BarButtonItem::withCustomView(custom)});
    int refreshed = 0;
    second->navigationItem().setRightBarButtonItem(
        BarButtonItem::withSystemItem(BarButtonSystemItem::Refresh, {}, [&](BarButtonItem&) { ++refreshed; }));
    nav->pushViewController(second, false);
    auto bar = nav->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "详情");
    EXPECT_FALSE(bar->backButtonTitle());  // replaced by the left items
    EXPECT_EQ(custom->frame().x(), 16 - 10);
    second->navigationItem().setLeftBarButtonItems({});
    // The back button takes its title from the screen underneath, so the item is set on the first
    // screen although the second is showing.
    first->navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("返回"));
    // Has the bar take up the changed items before it is read again.
    nav->itemsChanged();
    EXPECT_EQ(bar->backButtonTitle(), "返回");
    auto refresh = bar->viewForItem(*second->navigationItem().rightBarButtonItem());
    ASSERT_NE(refresh, nullptr);
    window->layoutIfNeeded();
    window->tap(refresh);
    EXPECT_EQ(refreshed, 1);
    window->tap(bar->backButton());
    // Lets the animated pop started by the back button run to its end.
    advance(1);
    EXPECT_EQ(nav->topViewController(), first);
    // The second screen has left the stack by now but is still held here; changing its item must
    // be harmless to the bar.
    second->navigationItem().setHidesBackButton(true);
}

TEST_F(ContainerTest, AShownBarButtonFollowsItsItemsTitleAndState) {
    auto page = titled("我的视频");
    int taps = 0;
    // The handler changes the item, not the button, so the new title can reach the screen only if
    // the shown button follows its item.
    auto edit = BarButtonItem::withTitle("编辑", BarButtonItemStyle::Done, {}, [&taps](BarButtonItem& item) {
        ++taps;
        item.setTitle(item.title() == "编辑" ? "完成" : "编辑");
    });
    page->navigationItem().setRightBarButtonItem(edit);
    auto nav = NavigationController::create(page);
    show(nav);
    // Fetched once and kept: the same button must show the later title and enabled state.
    const auto button = std::dynamic_pointer_cast<Button>(nav->navigationBar()->viewForItem(*edit));
    ASSERT_NE(button, nullptr);
    window->layoutIfNeeded();
    window->tap(button);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->titleForState(ControlStates::Normal), "完成");
    edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    // A disabled button swallows the tap, so the count stays at 1.
    window->tap(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(ContainerTest, AWideTitleViewIsKeptBetweenTheBarItems) {
    auto first = titled("比赛");
    auto menu = View::create({0, 0, 30, 30});
    first->navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(menu));
    auto wide = View::create({0, 0, 300, 30});
    first->navigationItem().setTitleView(wide);
    auto nav = NavigationController::create(first);
    show(nav);
    // Bar 320 wide: the menu at 16..46, the title from 54 up to the right edge's 16.
    EXPECT_EQ(menu->frame().x(), 16);
    EXPECT_EQ(wide->frame().x(), 54);
    // The 300-point view is cut to the 250 points between the menu and the right margin.
    EXPECT_EQ(wide->frame().width(), 320 - 16 - 54);
    // The middle of the menu: x is 16 + 15, y is 20 + 44 / 2, given a 44-point bar below a
    // 20-point status bar. A title view spilling over the menu would take this hit instead.
    EXPECT_EQ(window->hitTest({31, 42}, nullptr), menu);
    // A narrow title view stays centred on the bar.
    auto narrow = View::create({0, 0, 100, 30});
    first->navigationItem().setTitleView(narrow);
    nav->itemsChanged();
    window->layoutIfNeeded();
    // (320 - 100) / 2 = 110, which is clear of the menu's end at 46, so no shift is needed.
    EXPECT_EQ(narrow->frame().x(), 110);
    EXPECT_EQ(narrow->frame().width(), 100);
}

namespace {

// Notes whether the screen about to show had loaded its view when the delegate heard of it.
class LoadedAtWillShow : public NavigationControllerDelegate {
public:
    std::vector<bool> loaded;
    void navigationControllerWillShowViewControllerAnimated(NavigationController&, ViewController& c, bool) override {
        // Asks without loading; calling view() here would load the view and spoil the check.
        loaded.push_back(c.isViewLoaded());
    }
};

}  // namespace

TEST_F(ContainerTest, APushedScreenHasLoadedItsViewBeforeTheDelegateHearsItWillShow) {
    auto nav = NavigationController::create(titled("比赛"));
    auto delegate = std::make_shared<LoadedAtWillShow>();
    nav->setDelegate(delegate);
    show(nav);
    auto pushed = titled("设置");
    nav->pushViewController(pushed, false);
    // Guards back(), which is undefined on an empty vector. The last entry belongs to the push,
    // whatever showing the root added before it.
    ASSERT_FALSE(delegate->loaded.empty());
    EXPECT_TRUE(delegate->loaded.back());
}

TEST_F(ContainerTest, ScrollViewInsetsFollowTheBars) {
    auto table = TableViewController::create();
    auto nav = NavigationController::create(table);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({nav});
    show(tabs);
    // On top, 20 points of status bar and 44 of navigation bar; at the bottom, 49 of tab bar. The
    // offset of -64 places the first row just under the bars.
    EXPECT_EQ(table->tableView()->contentInset(), (gfx::EdgeInsets{64, 0, 49, 0}));
    EXPECT_EQ(table->tableView()->contentOffset().y, -64);
    nav->setNavigationBarHidden(true);
    // With the navigation bar hidden, the status bar's 20 points remain.
    EXPECT_EQ(table->tableView()->contentInset().top, 20);
    auto pushed = ViewController::create();
    // Set before the push, since the tab bar is hidden as the screen goes on the stack and comes
    // back when it is popped.
    pushed->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(pushed, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(ContainerTest, TabTitlesAreGreyUntilSelectedThenTakeTheTint) {
    auto first = titled("首页");
    first->tabBarItem().setTitle(std::string("首页"));
    auto second = titled("我的");
    second->tabBarItem().setTitle(std::string("我的"));
    auto tabs = TabBarController::create();
    tabs->setViewControllers({first, second});
    show(tabs);
    const auto bar = tabs->tabBar();
    // Looks the button up on each call, so no button is held across a change of tint or selection.
    // The cast is not checked: the index must be that of an existing tab.
    const auto titleColour = [&](long index) {
        return std::dynamic_pointer_cast<Button>(bar->itemButton(index))->currentTitleColor();
    };
    EXPECT_EQ(titleColour(0), gfx::Color::rgb255(0, 122, 255));
    EXPECT_EQ(titleColour(1), gfx::Color::rgb255(146, 146, 146));
    bar->setSelectedImageTintColor(gfx::Color::rgb255(103, 178, 250));
    window->layoutIfNeeded();
    tabs->setSelectedIndex(1);
    // Losing the selection takes the first title back to grey; the custom tint goes to the
    // selected tab alone.
    EXPECT_EQ(titleColour(0), gfx::Color::rgb255(146, 146, 146));
    EXPECT_EQ(titleColour(1), gfx::Color::rgb255(103, 178, 250));
}

TEST_F(ContainerTest, TabTapsAskTheDelegateAndReselectPopsToRoot) {
    auto nav = NavigationController::create(titled("首页"));
    auto other = titled("我的");
    auto tabs = TabBarController::create();
    auto delegate = std::make_shared<Tabs>();
    tabs->setDelegate(delegate);
    tabs->setViewControllers({nav, other});
    show(tabs);
    EXPECT_EQ(*tabs->tabBar()->items()[1]->title(), "我的");
    delegate->allow = false;
    window->tap(tabs->tabBar()->itemButton(1));
    // The delegate refused, so the selection stays where it was.
    EXPECT_EQ(tabs->selectedIndex(), 0);
    delegate->allow = true;
    window->tap(tabs->tabBar()->itemButton(1));
    EXPECT_EQ(tabs->selectedViewController(), other);
    // Two taps asked, and one was allowed.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should 我的", "should 我的", "did 我的"}));
    tabs->setSelectedIndex(0);
    nav->pushViewController(titled("x"), false);
    // Goes the way of a user's choice: picking the tab that is already selected pops its
    // navigation stack to the root, while plain setSelectedIndex above just switches tabs.
    tabs->userSelectIndex(0);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Removes the selected tab. The index must still point into the shorter list, and the removed
    // controller must lose its parent.
    tabs->setViewControllers({other});  // the list can shrink
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(nav->parentViewController(), nullptr);
}

TEST_F(ContainerTest, RegistryCreatesByNameAndAnswersKindOf) {
    class Settings : public ViewController {};
    auto& registry = ControllerRegistry::shared();
    registry.registerClass<Settings>("SettingBaseViewController");
    // A second name for the same C++ class, with its own factory and a named parent. The class
    // name of what is made must therefore come from the registry, not from the C++ type.
    registry.registerClass("PushSettingVController", [] { return std::static_pointer_cast<ViewController>(ViewController::create<Settings>()); },
                           "SettingBaseViewController");
    auto made = registry.create("PushSettingVController");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "PushSettingVController");
    EXPECT_TRUE(registry.isKindOf(*made, "SettingBaseViewController"));
    // The kinship reaches past the named parent: SettingBaseViewController was registered without
    // one and still counts as a UIViewController.
    EXPECT_TRUE(registry.isKindOf(*made, "UIViewController"));
    EXPECT_FALSE(registry.isKindOf("UINavigationController", "SettingBaseViewController"));
    // An unknown name gives null, not an error.
    EXPECT_EQ(registry.create("NoSuchController"), nullptr);
    EXPECT_EQ(registry.create("UINavigationController")->className(), "UINavigationController");
}

TEST_F(ContainerTest, TableViewControllerServesItsTableAndClearsSelection) {
    class Rows : public TableViewController {
    public:
        long tableViewNumberOfRowsInSection(TableView&, long) override { return 3; }
        std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath&) override {
            auto cell = t.dequeueReusableCellWithIdentifier("c");
            // The reuse queue has nothing to give at first, so a cell is made under the same
            // identifier for later reuse.
            return cell ? cell : TableViewCell::create(TableViewCellStyle::Default, "c");
        }
    };
    auto rows = TableViewController::create<Rows>();
    auto nav = NavigationController::create(rows);
    show(nav);
    EXPECT_EQ(rows->tableView()->visibleCells().size(), 3u);
    rows->tableView()->selectRowAtIndexPath(IndexPath{0, 1}, false, TableViewScrollPosition::None);
    nav->pushViewController(ViewController::create(), false);
    // Coming back into view is what clears the selection; being covered by the pushed screen
    // starts that cycle.
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(rows->tableView()->indexPathForSelectedRow());
}

TEST_F(ContainerTest, EdgePanPopsAndContentPansStillScroll) {
    class Many : public TableViewController {
    public:
        int accessoryTaps = 0;
        // Enough rows to overflow the window, so the list has room to scroll by the full 200
        // points.
        long tableViewNumberOfRowsInSection(TableView&, long) override { return 50; }
        std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath&) override {
            auto cell = t.dequeueReusableCellWithIdentifier("c");
            if (!cell) cell = TableViewCell::create(TableViewCellStyle::Default, "c");
            // Set on reused cells as well as new ones, so every row carries the detail button.
            cell->setAccessoryType(TableViewCellAccessoryType::DetailButton);
            return cell;
        }
        void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) override { ++accessoryTaps; }
    };
    auto root = titled("root");
    auto nav = NavigationController::create(root);
    show(nav);
    auto list = TableViewController::create<Many>();
    // Watches the screen without keeping it alive, to tell at the end whether popping it frees it.
    std::weak_ptr<ViewController> weak = list;
    nav->pushViewController(list, false);
    window->layoutIfNeeded();
    const double before = list->tableView()->contentOffset().y;
    window->drag({200, 400}, {200, 200});
    // Compared with the starting offset, because the bar's inset means the list need not begin at
    // 0. Dragging up by 200 moves the content by as much.
    EXPECT_NEAR(list->tableView()->contentOffset().y - before, 200, 1e-6);
    window->drag({150, 300}, {300, 300});  // not from the edge: nothing
    EXPECT_EQ(nav->topViewController(), list);
    auto cell = list->tableView()->visibleCells().front();
    // Scrolling may have brought in new cells; their buttons need frames before one can be tapped.
    window->layoutIfNeeded();
    std::shared_ptr<View> detail;
    for (const auto& v : cell->subviews())
        if (std::dynamic_pointer_cast<Button>(v)) detail = v;
    ASSERT_NE(detail, nullptr);
    window->tap(detail);
    EXPECT_EQ(std::static_pointer_cast<Many>(list)->accessoryTaps, 1);
    // The test's own references go before the pop. A list still held here would keep the weak
    // pointer from expiring, whatever the navigation controller did.
    list.reset();
    cell.reset();
    detail.reset();
    // Starts 5 points from the left edge, unlike the drag from x = 150 above, so it counts as the
    // pop gesture.
    window->fling({5, 300}, {200, 300});
    advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(weak.expired());
}

namespace {

// A screen that sets its bar items as its view loads.
class ItemsOnLoad : public ViewController {
public:
    // Sets the items no earlier than the load, so a bar filled before the pushed view loads would
    // miss them.
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        navigationItem().setTitleView(titleView);
        navigationItem().setRightBarButtonItem(right);
    }
    // Made with the controller, so the test can compare these very objects with what the bar
    // shows.
    std::shared_ptr<View> titleView = View::create({0, 0, 160, 30});
    std::shared_ptr<BarButtonItem> right = BarButtonItem::withTitle("反馈");
};

}  // namespace

TEST_F(ContainerTest, APushedScreenShowsTheBarItemsItSetAsItLoaded) {
    auto nav = NavigationController::create(titled("比赛"));
    show(nav);
    auto pushed = ViewController::create<ItemsOnLoad>();
    // Animated, so the bar is checked only after the clock has run the transition out and a layout
    // pass has been made.
    nav->pushViewController(pushed, true);
    advance(1);
    window->layoutIfNeeded();
    EXPECT_EQ(pushed->titleView->superview(), nav->navigationBar());
    EXPECT_TRUE(nav->navigationBar()->viewForItem(*pushed->right));
}
