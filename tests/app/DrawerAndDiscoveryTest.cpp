/*
 * Exercises the app's shell in a small window: the drawer with its rows, dot and day and night
 * switch, the settings page, the discovery tab and an older side menu. A fixture builds the shell;
 * tests then change the shared configuration or sign in, call the table and button handlers
 * themselves, let the run loop settle, and look at rows, navigation stacks and saved settings.
 * Tests that need network answers use a second fixture, which adds a loopback server that outlasts
 * the shell.
 */
#include "account/KRTMessageHelper.h"
#include "app/AppDelegate.h"
#include "app/MoreOptionVController.h"
#include "app/QVLeftMenuViewController.h"
#include "app/RootNAViewController.h"
#include "app/SettingValues.h"
#include "app/SettingViewController.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/OverlayTags.h"
#include "follow/FocusViewController.h"
#include "net/QVAccount.h"
#include "news/KRTSpecialViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "ui/BaseNAViewController.h"
#include "ui/QVSwitch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qvtest::Reply;

std::vector<std::string> rowTitles(const fnd::Json& rows) {
    std::vector<std::string> titles;
    for (const auto& row : rows) titles.push_back(row["title"].get<std::string>());
    return titles;
}

class ShellScreensTest : public ::testing::Test {
protected:
    std::shared_ptr<AppDelegate> shell;

    void SetUp() override {
        shell = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(shell);
        shell->window = ui::Window::create({0, 0, 320, 568});
        shell->creatSideMenuAndMainViewController();
        shell->window->setRootViewController(shell->rootNAVC);
        shell->window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        // The chooser and the drawer load pictures; they end before the test does.
        qvtest::waitForPictureLoads();
        // The application lets go of the delegate before the shell is dropped, so the two are
        // parted in a fixed order.
        ui::Application::sharedApplication().setDelegate(std::weak_ptr<ui::ApplicationDelegate>{});
        shell.reset();
    }
    // Runs what is queued, lets one second pass for timers and animations, then lays out so that
    // frames and cells are current. Since it moves the clock, a test that measures a shorter delay
    // has to call advance instead.
    void settle() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        shell->window->layoutIfNeeded();
    }
    std::shared_ptr<QVLeftMenuViewController> drawer() {
        auto menu = std::dynamic_pointer_cast<QVLeftMenuViewController>(shell->menuController->leftDrawerViewController());
        // Asking for the view makes the controller load it, so the table and the switch exist even
        // in tests that do not open the drawer.
        menu->view();
        return menu;
    }
    // Being signed in is judged by this cookie on the account's domain, so a test needs no login
    // request.
    static void signIn() {
        fnd::Cookie cookie;
        cookie.name = QVAccount::kAuthCookieName;
        cookie.value = "a1";
        cookie.domain = QVAccount::cookieDomain();
        fnd::CookieStore::shared().setCookie(cookie);
    }
};

TEST_F(ShellScreensTest, DrawerRowsFollowSignInAndConfiguration) {
    auto& config = AppConfig::sharedManager();
    config.haveBarVideo = true;
    config.havePicture = true;
    config.live_tv = true;
    config.urlIsM245 = false;
    config.mall = {{"enable", "enable"}};
    config.encourage = {{"enable", "enable"}};
    const auto menu = drawer();
    // menusArray follows the configuration and the sign-in state at the time of the call; the test
    // changes both without any reload.
    EXPECT_EQ(rowTitles(menu->menusArray()),
              (std::vector<std::string>{"个人中心", "我的关注", "我的下载", "我的收藏", "观看历史", "图片频道", "电视直播",
                                        "购物订单", "意见反馈"}));
    EXPECT_EQ(menu->menusArray()[0]["vc"], "UserLoginViewController");

    // Signing in adds four rows, 我的竞猜, 我的金币, 打赏列表 and 充值列表, and the first row then leads to the
    // user page.
    signIn();
    EXPECT_EQ(rowTitles(menu->menusArray()),
              (std::vector<std::string>{"个人中心", "我的关注", "我的竞猜", "我的金币", "我的下载", "我的收藏", "观看历史",
                                        "图片频道", "电视直播", "购物订单", "打赏列表", "充值列表", "意见反馈"}));
    EXPECT_EQ(menu->menusArray()[0]["vc"], "QVUserViewController");

    // Two settings change at once here. live_tv, encourage and the cookie stay as they were, yet
    // 电视直播, 打赏列表 and 充值列表 go and the first row leads to the login page again, while 我的竞猜 and 我的金币
    // stay.
    config.urlIsM245 = true;
    config.mall = {{"enable", "Enable"}};
    EXPECT_EQ(rowTitles(menu->menusArray()),
              (std::vector<std::string>{"个人中心", "我的关注", "我的竞猜", "我的金币", "我的下载", "我的收藏", "观看历史",
                                        "图片频道", "意见反馈"}));
    EXPECT_EQ(menu->menusArray()[0]["vc"], "UserLoginViewController");

    config.haveBarVideo = false;
    config.havePicture = false;
    config.mall = nullptr;
    EXPECT_EQ(rowTitles(menu->menusArray()), (std::vector<std::string>{"个人中心", "我的关注", "意见反馈"}));
}

TEST_F(ShellScreensTest, DrawerCellsShowTheDotOnTheFirstRowAndLinesAboveRowsZeroAndFour) {
    auto& config = AppConfig::sharedManager();
    config.haveBarVideo = true;
    config.havePicture = false;
    config.live_tv = false;
    config.mall = nullptr;
    // With these settings and no sign-in six rows are left, the number the loop below runs over:
    // 个人中心, 我的关注, 我的下载, 我的收藏, 观看历史 and 意见反馈.
    config.encourage = nullptr;
    const auto menu = drawer();
    shell->menuController->openDrawerSide(ui::DrawerSide::Left, false);
    settle();
    auto& table = *menu->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 6);
    const auto dotOf = [&](long row) {
        return table.cellForRowAtIndexPath(ui::IndexPath{0, row})->contentView()->viewWithTag(QVLeftMenuViewController::kDotTag);
    };
    EXPECT_TRUE(dotOf(0)->isHidden());
    // The test calls no reload: the changed state alone has to bring out the dot, on row 0 and not
    // on row 1.
    KRTMessageHelper::sharedInstacetype().setCountOfIsNeedRead(true);
    settle();
    EXPECT_FALSE(dotOf(0)->isHidden());
    EXPECT_TRUE(dotOf(1)->isHidden());
    for (long row = 0; row < 6; ++row) {
        const auto line = table.cellForRowAtIndexPath(ui::IndexPath{0, row})->contentView()->viewWithTag(
            QVLeftMenuViewController::kLineTag);
        EXPECT_EQ(line->isHidden(), row != 0 && row != 4) << row;
    }
    EXPECT_TRUE(menu->hasSettingBtn());
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "drawer-day.png"));
}

TEST_F(ShellScreensTest, TheDayNightSwitchWritesTheDimmingLevel) {
    const auto menu = drawer();
    ui::Screen::mainScreen().setBrightness(0.4);
    const auto toggle = menu->displaySwitch();
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);
    // The switch is on by day, so off selects night. The handler is called by hand after setOn and
    // does the actual change.
    menu->displayModeChange(*toggle);
    settle();
    EXPECT_TRUE(ui::ThemeManager::sharedManager().isNight());
    // The level 0.3 shows up in three places that must agree: nightBrightness, the alpha of the
    // mask view, and the settings file, where it is text with six decimals.
    EXPECT_NEAR(nightBrightness(), 0.3, 1e-6);
    EXPECT_NEAR(shell->ningMaskblockV()->alpha(), 0.3, 1e-6);
    auto settings = Common::plistReadDicFormFile("com.quorvex.client.setting");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["com.quorvex.client.night"], "0.300000");
    shell->menuController->openDrawerSide(ui::DrawerSide::Left, false);
    settle();
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "drawer-night.png"));

    toggle->setOn(true);
    menu->displayModeChange(*toggle);
    settle();
    EXPECT_FALSE(ui::ThemeManager::sharedManager().isNight());
    EXPECT_EQ(nightBrightness(), 0);
    // Read again, because settings still holds what the file said before. Day is stored as a zero
    // level; the key is not removed.
    settings = Common::plistReadDicFormFile("com.quorvex.client.setting");
    EXPECT_EQ((*settings)["com.quorvex.client.night"], "0.000000");
}

TEST_F(ShellScreensTest, TheSettingsButtonOpensTheSettingsPage) {
    AppConfig::sharedManager().haveBarVideo = true;
    const auto menu = drawer();
    menu->settingBtnAction();
    settle();
    const auto page = std::dynamic_pointer_cast<SettingViewController>(shell->rootNAVC->topViewController());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->barExit);
}

class DiscoveryTab : public ShellScreensTest {
protected:
    qvtest::LoopbackServer server;
    void SetUp() override {
        // Set before the base set-up, so that loads begun while the shell is being built already
        // go to the loopback server.
        const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        ShellScreensTest::SetUp();
    }
    void TearDown() override {
        // The base tear-down waits for picture loads, so the server and the redirection have to
        // last until it is done.
        ShellScreensTest::TearDown();
        server.stop();
        unsetenv("QUORVEX_CONNECT_TO");
    }
    static fnd::Json entry(const std::string& name, const std::string& type) {
        return {{"name", name}, {"type", type}, {"logo", ""}, {"url", ""}, {"web_url", ""}};
    }
    std::shared_ptr<MoreOptionVController> openTab() {
        // The discovery page sits in the fifth tab, index 4, as the first controller of that tab's
        // own navigation stack.
        shell->tabBarCtrl->setSelectedIndex(4);
        const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->navMoreController);
        auto tab = std::dynamic_pointer_cast<MoreOptionVController>(stack->viewControllers().front());
        tab->view();
        settle();
        return tab;
    }
};

// The drawer's rows, with the site on loopback for the feedback report.
using DrawerRowsTest = DiscoveryTab;

TEST_F(DrawerRowsTest, DrawerRowsOpenScreensAndFeedbackWaitsASecond) {
    server.route("POST", "/api/feedback/userinfo", [](const auto&) { return Reply::json(R"({"status":false})"); });
    const auto menu = drawer();
    auto& table = *menu->tableView();
    menu->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    settle();
    const auto chooser = std::dynamic_pointer_cast<FocusViewController>(shell->rootNAVC->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->barExit);
    // Popped without animation to leave one controller, which the check of the stack after the
    // feedback row relies on.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();

    // Feedback is the last row, at an index that moves with the settings: with nine rows it would
    // be 8.
    const long feedback = static_cast<long>(menu->menusArray().size()) - 1;
    menu->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, feedback});
    EXPECT_FALSE(table.isUserInteractionEnabled());
    EXPECT_EQ(shell->rootNAVC->viewControllers().size(), 1u);
    // advance is used here because settle would pass a whole second. At 0.5 the table is still
    // blocked, and 0.5 + 0.6 = 1.1 is past the second.
    qvtest::advance(0.5);
    EXPECT_FALSE(table.isUserInteractionEnabled());
    qvtest::advance(0.6);
    EXPECT_TRUE(table.isUserInteractionEnabled());
    // One report of the contact fields reached the feedback service.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.lastRequest("/api/feedback/userinfo").has_value(); }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    std::size_t reports = 0;
    // Each comparison adds 1 or 0. Counting waits until the loads have ended, so a second report
    // would show up.
    for (const auto& request : server.requests()) reports += request.path == "/api/feedback/userinfo";
    EXPECT_EQ(reports, 1u);
    const auto report = *server.lastRequest("/api/feedback/userinfo");
    // Requests for different hosts end at the same server, so the Host header is what tells which
    // service was addressed.
    EXPECT_EQ(report.header("Host"), "feedback.qv.quorvex.test");
    const std::map<std::string, std::string> expected{{"qq_account", "000"},   {"wechat_account", ""},
                                                      {"uuid", QVAccount::sharedInstance().udid()},
                                                      {"type", "2"},           {"appname", "quorvex"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(report.param(key), value) << key;
    EXPECT_FALSE(report.param("appver").empty());
    EXPECT_EQ(report.params.count("pushid"), 1u);
}



TEST_F(DiscoveryTab, ShowsTheGroupsAndOpensNativeEntriesOnItsOwnStack) {
    std::string device;
    server.route("GET", "/found/", [&device](const qvtest::ReceivedRequest& request) {
        device = request.param("dev");
        return Reply::json(fnd::Json::array({fnd::Json::array({entry("专题", "native"), entry("论坛 ", "native")}),
                                             fnd::Json::array({entry("球迷导购", "web")})})
                               .dump());
    });
    const auto tab = openTab();
    ASSERT_TRUE(qvtest::runUntil([&] { return tab->foundList.has_value(); }));
    settle();
    EXPECT_FALSE(Common::isWaitingAnimating(tab));
    auto& table = *tab->tableV;
    // Each inner list of the answer becomes a section and its entries become rows, 2 and 1 here.
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);
    EXPECT_EQ(tab->tableViewHeightForFooterInSection(table, 0), 10);
    EXPECT_FALSE(device.empty());
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "discovery.png"));

    const auto stack = tab->navigationController();
    tab->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});  // "论坛 " does nothing
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    tab->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    settle();
    // The page is pushed on the tab's own stack, not on the shell's root stack, and hides the
    // bottom bar.
    const auto topic = std::dynamic_pointer_cast<KRTSpecialViewController>(stack->topViewController());
    ASSERT_TRUE(topic);
    EXPECT_TRUE(topic->barExit);
    EXPECT_TRUE(topic->hidesBottomBarWhenPushed());
    EXPECT_EQ(topic->statisReferer(), "发现频道-");
}

TEST_F(DiscoveryTab, WebEntriesGetTheirStatisticsNames) {
    // The two shopping entries share one name; 新闻 keeps its own after the prefix.
    EXPECT_EQ(MoreOptionVController::webPageStatisName("球迷导购"), "发现频道-商城");
    EXPECT_EQ(MoreOptionVController::webPageStatisName("商城特卖"), "发现频道-商城");
    EXPECT_EQ(MoreOptionVController::webPageStatisName("新闻"), "发现频道-新闻");
}

TEST_F(DiscoveryTab, AFailedListShowsTheErrorOverlayAndATapAsksAgain) {
    int requests = 0;
    server.route("GET", "/found/", [&requests](const qvtest::ReceivedRequest&) {
        ++requests;
        // The first answer is valid JSON of the wrong shape: an object where a list of lists is
        // expected counts as a failed load.
        if (requests == 1) return Reply::json("{\"data\":1}");
        return Reply::json(fnd::Json::array({fnd::Json::array({entry("专题", "native")})}).dump());
    });
    const auto tab = openTab();
    ASSERT_TRUE(qvtest::runUntil([&] { return tab->tableV->viewWithTag(kAlertTextOverlayTag) != nullptr; }));
    settle();
    EXPECT_FALSE(Common::isWaitingAnimating(tab));
    EXPECT_FALSE(tab->foundList);
    const auto overlay = tab->tableV->viewWithTag(kAlertTextOverlayTag);
    shell->window->tap(overlay);
    ASSERT_TRUE(qvtest::runUntil([&] { return tab->foundList.has_value(); }));
    settle();
    // One request from opening the tab and one from the tap: the failure is not retried by itself,
    // and the tap asks once.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(tab->tableV->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(tab->tableV->viewWithTag(kAlertTextOverlayTag));
}

}  // namespace

#include "app/LeftMenuViewController.h"
#include "app/MenuLeftBtn.h"

namespace {

TEST_F(ShellScreensTest, TheOlderMenuListsItsEntriesAndUnfoldsTheSignInRow) {
    auto& config = AppConfig::sharedManager();
    config.haveBarVideo = true;
    config.caipiaoIsShow = false;
    config.havePicture = false;
    config.live_tv = false;
    auto menu = ui::ViewController::create<LeftMenuViewController>();
    menu->view()->setFrame({0, 0, 220, 568});
    std::vector<std::string> titles;
    for (const auto& entry : menu->dataSectionArr) titles.push_back(entry["title"].get<std::string>());
    EXPECT_EQ(titles, (std::vector<std::string>{"个人中心", "我的关注", "我的下载", "我的收藏", "观看历史", "意见反馈", "设置"}));
    const auto header = std::dynamic_pointer_cast<ui::Button>(menu->tableViewViewForHeaderInSection(*menu->tableV, 0));
    ASSERT_TRUE(header);
    // The header of section 0 is itself the button: one press unfolds the section to a single row,
    // the next folds it to none. dataRowDic is keyed by the section number as text.
    menu->btnTypeSelect(*header);
    EXPECT_EQ(menu->tableViewNumberOfRowsInSection(*menu->tableV, 0), 1);
    EXPECT_EQ(menu->dataRowDic["0"], (std::vector<std::string>{"帐号登录"}));
    menu->btnTypeSelect(*header);
    EXPECT_EQ(menu->tableViewNumberOfRowsInSection(*menu->tableV, 0), 0);

    const auto button = MenuLeftBtn::create({0, 0, 200, 46});
    // The picture is 22 points square and centred in the height: (46 - 22) / 2 = 12. The title
    // starts at 40, six points past the picture's right edge at 34, and takes the remaining 200 -
    // 40 = 160.
    EXPECT_EQ(button->imageRectForContentRect({0, 0, 200, 46}), (gfx::Rect{12, 12, 22, 22}));
    EXPECT_EQ(button->titleRectForContentRect({0, 0, 200, 46}), (gfx::Rect{40, 0, 160, 46}));
}

}  // namespace
