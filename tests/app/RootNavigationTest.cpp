/*
 * Checks the shell that AppDelegate builds: a root stack holding a drawer, which has the tab bar
 * controller at its centre and the menu on its left. The shell tests start from builtShell and
 * read the controllers off the delegate's members; some also put the root stack into the window.
 * The others create a RootNAViewController alone and look at rotation, stored settings and the
 * title colour. Device, theme, SettingValues and the application are shared objects, so a test
 * sets them before the code that reads them runs.
 */
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "news/NewslistViewController.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/RootViewController.h"
#include "ui/BaseNAViewController.h"
#include "tests/support/TestEnvironment.h"
#include "video/VideolistViewController.h"

#include <gtest/gtest.h>

namespace {

using Controllers = std::vector<std::shared_ptr<ui::ViewController>>;

// A tab with no title gives an empty string, so the list keeps one entry per tab and a missing
// title shows up as a mismatch at its own place.
std::vector<std::string> itemTitles(const ui::TabBarController& tabs) {
    std::vector<std::string> titles;
    for (const auto& stack : tabs.viewControllers()) titles.push_back(stack->tabBarItem().title().value_or(""));
    return titles;
}

// Registers the delegate with the application and gives it a window, then has it build the tree,
// which is left in the delegate's members. The window gets no root controller here; tests that
// need one set rootNAVC themselves.
std::shared_ptr<AppDelegate> builtShell() {
    auto delegate = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(delegate);
    delegate->window = ui::Window::create({0, 0, 375, 667});
    delegate->creatSideMenuAndMainViewController();
    return delegate;
}

TEST(RootNavigationTest, TheTreeHoldsFiveTabsInsideTheDrawerInsideTheRootStack) {
    const auto delegate = builtShell();
    const auto& tabs = *delegate->tabBarCtrl;
    EXPECT_EQ(itemTitles(tabs), (std::vector<std::string>{"主页", "视频", "新闻", "数据", "发现"}));
    const Controllers stacks = {delegate->navSaishiController, delegate->navVideoController,
                                delegate->navNewsController, delegate->navcJiFengBan, delegate->navMoreController};
    // Shared pointers compare by address, so this asks for the very stacks the delegate keeps in
    // its members, in tab order.
    EXPECT_EQ(tabs.viewControllers(), stacks);
    const char* rootClasses[] = {"RootViewController", "VideolistViewController", "NewslistViewController",
                                 "IntergralRankingVC", "MoreOptionVController"};
    // The title of a stack's first screen is separate from its tab title: tab 0 is 主页 on the bar
    // but 直播表 on its screen, and tab 4 is 发现 on the bar with an empty screen title.
    const char* rootTitles[] = {"直播表", "视频", "新闻", "数据", ""};
    for (std::size_t tab = 0; tab < stacks.size(); ++tab) {
        const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(stacks[tab]);
        ASSERT_TRUE(stack);
        EXPECT_TRUE(std::dynamic_pointer_cast<BaseNAViewController>(stack));
        EXPECT_EQ(stack->viewControllers().front()->className(), rootClasses[tab]);
        EXPECT_EQ(stack->viewControllers().front()->title(), rootTitles[tab]);
        EXPECT_EQ(stack->tabBarItem().tag(), static_cast<long>(tab));
    }
    EXPECT_EQ(delegate->tabBarCtrl->tabBar()->selectedImageTintColor(), gfx::Color::rgb255(103, 178, 250));
    EXPECT_EQ(delegate->menuController->centerViewController(), delegate->tabBarCtrl);
    EXPECT_EQ(delegate->menuController->leftDrawerViewController()->className(), "QVLeftMenuViewController");
    EXPECT_EQ(delegate->menuController->maximumLeftDrawerWidth(), 220);
    // No gesture opens the drawer, so opening is left to code such as menuAction, while the
    // closing gestures are all enabled.
    EXPECT_EQ(delegate->menuController->openDrawerGestureModeMask(), ui::OpenDrawerGestureModes::None);
    EXPECT_EQ(delegate->menuController->closeDrawerGestureModeMask(), ui::CloseDrawerGestureModes::All);
    EXPECT_EQ(delegate->rootNAVC->viewControllers(), Controllers{delegate->menuController});
    EXPECT_TRUE(delegate->rootNAVC->isNavigationBarHidden());
}

TEST(RootNavigationTest, TheScheduleMenuButtonTogglesTheDrawer) {
    const auto delegate = builtShell();
    delegate->window->setRootViewController(delegate->rootNAVC);
    const auto schedule = std::dynamic_pointer_cast<RootViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(delegate->navSaishiController)->viewControllers().front());
    ASSERT_TRUE(schedule);
    schedule->view();
    schedule->menuAction();
    // Time moves on before the side is read, so that the drawer has finished moving.
    qvtest::advance(1);
    EXPECT_EQ(delegate->menuController->openSide(), ui::DrawerSide::Left);
    schedule->menuAction();
    qvtest::advance(1);
    EXPECT_EQ(delegate->menuController->openSide(), ui::DrawerSide::None);
}

TEST(RootNavigationTest, PadDrawerIsWider) {
    // Has to come before builtShell, because the width is read from a tree already built: 520 here
    // against 220 in the first test.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    EXPECT_EQ(builtShell()->menuController->maximumLeftDrawerWidth(), 520);
}

TEST(RootNavigationTest, TabListFollowsNavAndLanguage) {
    // Applying a configuration also asks for the update notice: it fails at once here.
    fnd::Reachability::simulateStatus(fnd::NetworkStatus::NotReachable);
    // Tabs keep the shell's own order whatever the order in nav: bbs, data, match gives 主页, 视频,
    // 数据, 发现. In the zh rows 视频 is there though nav does not name it, so an empty list still
    // leaves that one tab. The en-US row has the same nav as the first row but gets neither 视频 nor
    // 发现.
    const struct {
        fnd::Json nav;
        const char* language;
        std::vector<std::string> titles;
    } cases[] = {
        {{"match", "news", "bbs"}, "zh-Hans-CN", {"主页", "视频", "新闻", "发现"}},
        {{"match", "news", "bbs"}, "en-US", {"主页", "新闻"}},
        {{"bbs", "data", "match"}, "zh-HK", {"主页", "视频", "数据", "发现"}},
        {{"bbs", "video", "news", "data", "match"}, "en-GB", {"主页", "视频", "新闻", "数据", "发现"}},
        {fnd::Json::array(), "zh-TW", {"视频"}},
    };
    for (const auto& item : cases) {
        // A fresh shell starts from five tabs again, so a list shortened by one case cannot affect
        // the next.
        const auto delegate = builtShell();
        // The language goes in before the configuration, since applying the configuration is what
        // picks the tabs.
        ui::Device::currentDevice().setPreferredLanguage(item.language);
        delegate->configManagerWithData({{"nav", item.nav}}, AppConfig::sharedManager());
        EXPECT_EQ(itemTitles(*delegate->tabBarCtrl), item.titles) << item.nav.dump() << " " << item.language;
    }
    const auto delegate = builtShell();
    delegate->configManagerWithData({{"nav", "match"}}, AppConfig::sharedManager());
    EXPECT_EQ(delegate->tabBarCtrl->viewControllers().size(), 5u) << "a nav that is not a list changes nothing";
    EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "what the shells' screens asked for was answered";
}

TEST(RootNavigationTest, RotationFollowsTheSettingAndTheApplicationState) {
    const auto root = RootNAViewController::create();
    SettingValues::shared().rotate = 0;
    EXPECT_FALSE(root->shouldAutorotate());
    // The mask has one bit per orientation. 2 is bit 1 alone, and the 26 expected below is 2 + 8 +
    // 16, so bits 1, 3 and 4; the last checks of this test show bit 1 to be portrait and bit 4
    // landscape left.
    EXPECT_EQ(root->supportedInterfaceOrientations(), 2u);
    SettingValues::shared().rotate = 1;
    EXPECT_TRUE(root->shouldAutorotate());
    EXPECT_TRUE(root->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(root->supportedInterfaceOrientations(), 26u);
    auto& application = ui::Application::sharedApplication();
    ASSERT_TRUE(application.launch());
    application.setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    // In the background the mask shrinks to the one bit of the status bar's current orientation,
    // even though rotate is still 1.
    ASSERT_TRUE(application.enterBackground());
    EXPECT_EQ(root->supportedInterfaceOrientations(), 1u << 4);
    application.setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(root->supportedInterfaceOrientations(), 1u << 1);
}

TEST(RootNavigationTest, PadFirstRunTurnsRotationOnOnce) {
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    // The file starts with one unrelated entry, so the three entries counted below show that the
    // first run adds to the file instead of replacing it.
    Common::plistWriteDicToFile({{SettingsFile::key("bell"), "1"}}, SettingsFile::kFileName);
    RootNAViewController::create()->view();
    EXPECT_EQ(SettingValues::shared().rotate, 1);
    fnd::Json stored = SettingsFile::read();
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[SettingsFile::key("bell")], "1");
    EXPECT_EQ(stored[SettingsFile::key("rotate")], "1");
    // rotate is stored as text but this marker as a boolean. Once it is in the file, the next
    // controller leaves the user's choice alone.
    EXPECT_EQ(stored[SettingsFile::key("rotateSetting")], true);
    // The user then chooses "不旋转": it stays.
    SettingsFile::setValue("rotate", "0");
    SettingValues::shared().rotate = 0;
    RootNAViewController::create()->view();
    EXPECT_EQ(SettingValues::shared().rotate, 0);
    EXPECT_EQ(SettingsFile::read()[SettingsFile::key("rotate")], "0");
}

// The idiom is not set here, so the test counts on a default other than Pad. No marker is written
// in that case.
TEST(RootNavigationTest, PhoneLeavesRotationAlone) {
    RootNAViewController::create()->view();
    EXPECT_EQ(SettingValues::shared().rotate, 0);
    EXPECT_FALSE(SettingsFile::read().contains(SettingsFile::key("rotateSetting")));
}

TEST(RootNavigationTest, PagesOverTheTabsShowTheBarAndTheDrawerHidesIt) {
    const auto delegate = builtShell();
    delegate->window->setRootViewController(delegate->rootNAVC);
    delegate->window->makeKeyAndVisible();
    const auto page = ui::ViewController::create<ui::ViewController>();
    // Nothing in this test touches the bar itself: the root stack has to show it for a page pushed
    // over the drawer and hide it when the drawer is on top again.
    delegate->rootNAVC->pushViewController(page, false);
    qvtest::advance(1);
    EXPECT_FALSE(delegate->rootNAVC->isNavigationBarHidden());
    delegate->rootNAVC->popViewControllerAnimated(false);
    qvtest::advance(1);
    EXPECT_TRUE(delegate->rootNAVC->isNavigationBarHidden());
}

TEST(RootNavigationTest, TitleColourFollowsTheTheme) {
    const auto root = RootNAViewController::create();
    // The view is asked for before the theme changes, and nothing more is called on the
    // controller, so the colour has to follow from the theme switch itself. Night comes first so
    // that going back to normal is a real change.
    root->view();
    ASSERT_TRUE(ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight));
    EXPECT_EQ(root->navigationBar()->titleTextAttributes().color, gfx::Color::fromHexString("#999999"));
    ASSERT_TRUE(ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal));
    EXPECT_EQ(root->navigationBar()->titleTextAttributes().color, gfx::Color::rgba(1, 1, 1));
}

}  // namespace
