/*
 * Drives the base screens, the themed navigation stack and the bar-button helpers through a window
 * and checks what they show, call and report. BaseScreensTest owns the window, and its show()
 * installs a root controller, drains the main run loop and lays out, so queued appearance work is
 * done before a test asserts. PageViewTest adds a loopback server and redirects the statistics
 * host to it, so that a test can read back what a screen posted. The current theme, the
 * environment variables and the application delegate are process-wide state shared with the code
 * being tested, so each has to be set before the step that reads it.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "app/AppDelegate.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "ui/BaseNAViewController.h"
#include "ui/BaseViewController.h"
#include "ui/PureImageBackItem.h"
#include "ui/QVTableViewController.h"
#include "ui/QVViewController.h"

namespace {

// Adds 1 for setupView and 10 for setupData, so one number tells which hook ran and how often. One
// run of both gives 11; a second setupView would give 12, and a second setupData 21.
class Screen : public BaseViewController {
public:
    int setups = 0;
    void setupView() override { ++setups; }
    void setupData() override { setups += 10; }
};

class BaseScreensTest : public ManualClockTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    // The run loop is drained before the layout, so that views added by queued work are already in
    // the tree when layoutIfNeeded() measures it.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        window->setRootViewController(root);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
    }
};

// A resource folder holding the colour table and a 10 x 10 "navc_back" picture.
void useResourcesWithBackImage() {
    // The new folder lies under the test's home and replaces the bundled one for the lookups that
    // follow. QUORVEX_RESOURCES must already be set on entry, because its old value is used to
    // find the colour table to copy; that is why setenv comes after the copy.
    const auto root = qvtest::appHome() / "resources";
    std::filesystem::create_directories(root / "images");
    std::filesystem::copy_file(std::filesystem::path(getenv("QUORVEX_RESOURCES")) / "nightModeColorList.txt",
                               root / "nightModeColorList.txt");
    auto arrow = ui::View::create({0, 0, 10, 10});
    arrow->setBackgroundColor(gfx::Color::fromHexString("#3366CC"));
    // A fatal assertion returns from this helper alone, and the calling test carries on. This also
    // obliges the helper to return void.
    ASSERT_TRUE(ui::renderToPNG(arrow, root / "images" / "navc_back.png", 1));
    setenv("QUORVEX_RESOURCES", root.c_str(), 1);
    // Pictures cached from the previous folder would otherwise be served instead of the new one.
    gfx::ImageLibrary::shared().clearCache();
}

// The key's colour in the current theme; none (so that a comparison fails) when the table lacks it.
std::optional<gfx::Color> colour(const std::string& key) {
    return ui::ThemeColorTable::sharedTable().colorFor(key, ui::ThemeManager::sharedManager().currentTheme());
}

}  // namespace

TEST_F(BaseScreensTest, LifecycleTimesTheAnalyticsPageAndKeepsTheShowFlag) {
    auto screen = ui::ViewController::create<Screen>();
    screen->titleUMeng = "赛程";
    auto nav = BaseNAViewController::create(screen);
    show(nav);
    // 1 from setupView plus 10 from setupData: both hooks ran, once each, although the screen was
    // created, wrapped in a stack and shown.
    EXPECT_EQ(screen->setups, 11);
    EXPECT_TRUE(screen->viewShow);
    EXPECT_EQ(screen->view()->backgroundColor(), colour("BG"));
    EXPECT_EQ(screen->edgesForExtendedLayout(), ui::RectEdges::None);

    auto next = ui::ViewController::create<Screen>();
    nav->pushViewController(next, false);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->viewShow);
    nav->popViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    using Call = kit::Analytics::PageCall;
    // Three showings and hidings of the titled screen give three calls: shown (true), covered by
    // the push (false), shown again after the pop (true). The pushed screen has no titleUMeng and
    // leaves no entry here.
    EXPECT_EQ(kit::Analytics::shared().pageCalls(),
              (std::vector<Call>{{"赛程", true}, {"赛程", false}, {"赛程", true}}));

    // A popped screen is destroyed (it can no longer react to becoming active).
    std::weak_ptr<Screen> weakNext = next;
    // The test's own pointer has to go first, since it alone would keep the popped screen alive.
    // After that, the weak pointer expires only if the stack and the run loop let go of it too.
    next.reset();
    EXPECT_TRUE(weakNext.expired());
}

namespace {

// Base screens with the statistics upload reaching a loopback server.
class PageViewTest : public BaseScreensTest {
protected:
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        // The entry reads host, port, target host, target port. With a server on port 50123,
        // connections meant for port 80 of the statistics host end up at port 50123 on the
        // loopback interface. The port is known only at run time, so the string is built for each
        // test.
        const std::string entry = "statis.qv.quorvex.test:80:127.0.0.1:" + std::to_string(server.port());
        // setenv copies the text, so the local string may go out of scope when SetUp returns.
        setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
        server.route("POST", "/api/statis/add", [](const auto&) { return qvtest::Reply::json(R"({"status":1})"); });
    }
    void TearDown() override {
        // Running loads are waited for while the server and the redirect still exist. Removing
        // either first could leave a report unanswered or send a late connection elsewhere.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "every report was answered";
        ui::Application::sharedApplication().setDelegate({});
        unsetenv("QUORVEX_CONNECT_TO");
    }
    // The names of the page views the server received after the first `from`, once `count`
    // arrived and no more followed.
    std::vector<std::string> reportedNames(std::size_t from, std::size_t count) {
        // EXPECT is used because a fatal assertion can't stand in a function that returns a value.
        // On a timeout the names collected so far are still returned, and the caller's comparison
        // fails on them.
        EXPECT_TRUE(qvtest::runUntil([&] { return server.requestCount() >= from + count; }));
        EXPECT_TRUE(qvtest::waitForLoadsToEnd()) << "every report sent was answered";
        std::vector<std::string> names;
        const auto all = server.requests();
        // Everything after `from` is collected, not just `count` entries, so a surplus report
        // shows up. With from 2 and count 2, five received requests give three names and the
        // caller's comparison fails.
        for (std::size_t at = from; at < all.size(); ++at) names.push_back(all[at].param("name"));
        // Reports can arrive in any order; sorting lets callers compare with a fixed list written
        // in alphabetical order.
        std::sort(names.begin(), names.end());
        return names;
    }
    qvtest::LoopbackServer server;
};

}  // namespace

TEST_F(PageViewTest, ReportCarriesRefererNameUrlAndMatchId) {
    struct Case {
        std::optional<std::string> referer;
        std::optional<std::string> url;
        std::int64_t matchId;
        std::string name, sentUrl, sentMatchId;
    };
    // The first and third cases separate an unset referer from an empty one: unset sends the bare
    // name, while an empty string still brings its hyphen. An unset URL goes out as an empty
    // parameter, and kNoMatchId is sent as "0", just like a plain zero.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, 0, "赛程", "", "0"},
        {"首页", "http://m.quorvex.test/live/1", 12345, "首页-赛程", "http://m.quorvex.test/live/1", "12345"},
        {"", std::nullopt, BaseViewController::kNoMatchId, "-赛程", "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps the requests of earlier cases, so each case remembers where its own
        // begin.
        const std::size_t before = server.requestCount();
        auto screen = ui::ViewController::create<Screen>();
        screen->setStatisReferer(c.referer);
        screen->setStatisURL(c.url);
        screen->setStatisMatchId(c.matchId);
        screen->statisAdd();
        // This sees a request that has already arrived. One that came later would still be caught
        // below, where it would stand as a second name beside the expected one.
        EXPECT_EQ(server.requestCount(), before) << "no name, no report";
        screen->setStatisName("赛程");
        screen->statisAdd();
        // Fatal on purpose: back() below needs at least one received request.
        ASSERT_EQ(reportedNames(before, 1), std::vector<std::string>{c.name});
        const auto sent = server.requests().back();
        EXPECT_EQ(sent.param("url"), c.sentUrl);
        EXPECT_EQ(sent.param("match_id"), c.sentMatchId);
    }
}

// Five loaded screens hear the same notification, and two may answer: the top of the selected
// tab's stack and the top of a stack that is not in the tab bar. The screen under the top one, the
// one in the other tab and the one without a navigation stack stay silent.
TEST_F(PageViewTest, BecomingActiveReportsForTheTopScreenOfTheSelectedTabOrOfAStackOutsideTheTabs) {
    const auto delegate = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(delegate);
    delegate->tabBarCtrl = ui::TabBarController::create();
    auto shown = ui::ViewController::create<Screen>();
    auto hidden = ui::ViewController::create<Screen>();
    auto below = ui::ViewController::create<Screen>();
    auto outside = ui::ViewController::create<Screen>();
    auto alone = ui::ViewController::create<Screen>();
    // `below` is the root of the first tab and `shown` is pushed over it, so the two differ in
    // nothing but their place in the stack.
    auto firstTab = BaseNAViewController::create(below);
    firstTab->pushViewController(shown, false);
    delegate->tabBarCtrl->setViewControllers({firstTab, BaseNAViewController::create(hidden)});
    show(delegate->tabBarCtrl);
    auto stack = BaseNAViewController::create(outside);
    // The stack is never put in a window; asking for its view is enough to load it.
    stack->view();
    // Every screen is loaded, so every one observes the notification.
    for (const auto& screen : {shown, hidden, below, outside, alone}) screen->view();
    fnd::RunLoop::main().runUntilIdle();
    // Names are given only after the screens are loaded and shown. A screen without a name sends
    // no report, so the showing itself adds nothing under these names.
    for (const auto& [screen, name] : std::vector<std::pair<std::shared_ptr<Screen>, const char*>>{
             {shown, "shown"}, {hidden, "hidden"}, {below, "below"}, {outside, "outside"}, {alone, "alone"}}) {
        screen->setStatisName(name);
    }
    ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << "the reports of the showing were answered";
    // Counted after the earlier loads have ended, so that what follows this index was caused by
    // the notification.
    const std::size_t before = server.requestCount();
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    // The list is sorted, hence "outside" before "shown". A third name would make the comparison
    // fail as well.
    EXPECT_EQ(reportedNames(before, 2), (std::vector<std::string>{"outside", "shown"}));
}

TEST_F(BaseScreensTest, StatisRefererAddsAHyphenOnlyWhenSet) {
    auto screen = ui::ViewController::create<Screen>();
    EXPECT_EQ(screen->statisReferer(), "");
    screen->setStatisReferer("首页");
    // The getter returns the referer with its hyphen, ready to be put in front of the name: "首页-"
    // and "赛程" give "首页-赛程". Unset, it gives an empty string, so the name stands alone.
    EXPECT_EQ(screen->statisReferer(), "首页-");
    EXPECT_EQ(screen->statisMatchId(), 0);
}

TEST_F(BaseScreensTest, RightButtonsAppendAndTheFirstStaysNavRightBar) {
    auto screen = ui::ViewController::create<Screen>();
    int taps = 0;
    screen->addRightNavigationItemBarWithImg("share", "share_h", [&] { ++taps; }, screen, {0, 0});
    // Copied before the second button is added, so that a second call replacing navRightBar would
    // be noticed below.
    const auto first = screen->navRightBar;
    // No image name: shows the default picture and reacts to no tap, even with an action.
    screen->addRightNavigationItemBarWithImg(std::nullopt, std::nullopt, [&] { ++taps; }, screen, {30, 30});
    const auto& items = screen->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(screen->navRightBar, first);
    EXPECT_EQ(items[0]->customView(), first);
    const auto second = std::dynamic_pointer_cast<ui::Button>(items[1]->customView());
    // The size passed in becomes the button's frame, placed at the origin of its bar item.
    EXPECT_EQ(second->frame(), (gfx::Rect{0, 0, 30, 30}));
    // The events are sent straight to the buttons, so neither a window nor a hit test is involved.
    // Both buttons were given the same counting action, and a total of 1 shows that the one
    // without an image ignored its tap.
    first->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    second->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST_F(BaseScreensTest, LeftButtonIsGreyTintedAtNightAndBack) {
    // The folder must be swapped before the button is created, because the button takes its
    // picture from there. With no image name given, the picture found is navc_back, as its colour
    // shows further down.
    useResourcesWithBackImage();
    auto screen = ui::ViewController::create<Screen>();
    screen->setLeftNavigationItemBarWithImg(std::nullopt, std::nullopt, nullptr, {}, {0, 0});
    const auto& left = screen->navigationItem().leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    // The first item is a spacer of negative width, which pulls the button after it 10 points
    // towards the screen edge. That is why one call leaves two items.
    EXPECT_EQ(left[0]->width(), -10);
    EXPECT_EQ(left[1]->customView(), screen->navLeftBar);
    // A zero size stands for the default of 25 x 25.
    EXPECT_EQ(screen->navLeftBar->frame(), (gfx::Rect{0, 0, 25, 25}));
    // Held as its own image value, so that it can be compared after the theme has changed twice.
    const gfx::Image day = screen->navLeftBar->imageForState(ui::ControlStates::Normal);
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    const gfx::Image night = screen->navLeftBar->imageForState(ui::ControlStates::Normal);
    ASSERT_FALSE(day.isNull());
    EXPECT_EQ(day.colorAt(5, 5), gfx::Color::fromHexString("#3366CC"));
    // Pixel (5, 5) lies in the middle of the 10 x 10 picture. At night it turns from the arrow's
    // own colour to grey.
    EXPECT_EQ(night.colorAt(5, 5), gfx::Color::fromHexString("#999999"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
    // Going back to the day theme has to restore the very same pixels, not a copy recoloured from
    // the grey one.
    EXPECT_TRUE(screen->navLeftBar->imageForState(ui::ControlStates::Normal).sharesPixelsWith(day));
}

TEST_F(BaseScreensTest, LighterBaseSetsLayoutFlagsAndVisibility) {
    auto screen = ui::ViewController::create<QVViewController>();
    auto nav = BaseNAViewController::create(screen);
    show(nav);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
    EXPECT_TRUE(screen->extendedLayoutIncludesOpaqueBars());
    // The covering controller is a plain one, so the flag changes because this screen disappears,
    // whatever is put on top.
    nav->pushViewController(ui::ViewController::create(), false);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(BaseScreensTest, ThemedBarTitleTurnsWhiteOrGreyAfterThemeChanges) {
    auto nav = BaseNAViewController::create(ui::ViewController::create());
    show(nav);
    // The same bar is asked throughout, so the later checks show that a theme change recolours it
    // in place and that no new stack is needed.
    const auto& bar = nav->navigationBar();
    // Until the first theme change the title colour comes from the TINT entry; afterwards it is
    // one of two fixed colours, grey at night and white by day.
    EXPECT_EQ(bar->titleTextAttributes().color, colour("TINT"));
    EXPECT_EQ(bar->titleTextAttributes().font, AppConfig::fontBoldCustomWithSize(18));
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), colour("BAR"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::fromHexString("#999999"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::rgba(1, 1, 1));
}

TEST_F(BaseScreensTest, ThemedBarTitleIsWhiteAfterAChangeEvenWhenTheDayTintIsNot) {
    // Each line holds a key, its day colour and its night colour. A day tint that isn't white and
    // a night tint other than #999999 keep the table's colours apart from the fixed ones: the
    // title goes from #3366CC to #999999, not #777777, and then to #FFFFFF, not back to #3366CC.
    // The table is loaded before the stack reads it.
    ASSERT_TRUE(ui::ThemeColorTable::sharedTable().loadText("BAR #4C98D4 #1E2738\nTINT #3366CC #777777\n"));
    auto nav = BaseNAViewController::create(ui::ViewController::create());
    nav->view();
    const auto& bar = nav->navigationBar();
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::fromHexString("#3366CC"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::fromHexString("#999999"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
    EXPECT_EQ(bar->titleTextAttributes().color, gfx::Color::fromHexString("#FFFFFF"));
}

TEST_F(BaseScreensTest, ThemedStackRotatesOnlyForVideoWhileTheSettingIsOff) {
    auto nav = BaseNAViewController::create();
    EXPECT_FALSE(nav->shouldAutorotate());
    // With the setting off, the video flag alone decides.
    nav->setIsVideo(true);
    EXPECT_TRUE(nav->shouldAutorotate());
}

TEST_F(BaseScreensTest, ThemedStackRotatesWhileTheSettingIsOn) {
    // The order matters: the file is written first, getDefaultSetting() then reads it into the
    // delegate, and the delegate is installed before the stack is asked. The stack isn't marked as
    // video, so the setting alone allows the rotation.
    Common::plistWriteDicToFile({{SettingsFile::key("rotate"), "1"}}, SettingsFile::kFileName);
    const auto delegate = AppDelegate::create();
    delegate->getDefaultSetting();
    ui::Application::sharedApplication().setDelegate(delegate);
    auto nav = BaseNAViewController::create();
    EXPECT_TRUE(nav->shouldAutorotate());
    EXPECT_TRUE(nav->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    // The delegate is process-wide, so it is taken out again before the next test.
    ui::Application::sharedApplication().setDelegate({});
}

TEST_F(BaseScreensTest, BackItemIsTheScreensOwnElseOneKeptSubstitute) {
    ui::NavigationItem plain;
    const auto substitute = arrowBackButton_backBarButtonItem(plain);
    EXPECT_EQ(substitute->title(), std::optional<std::string>("    "));
    // Asking twice gives the same object, so the substitute is made once for each item and kept.
    // The item's own slot stays empty, which keeps "nothing set" distinguishable from a
    // substitute.
    EXPECT_EQ(arrowBackButton_backBarButtonItem(plain), substitute);
    EXPECT_FALSE(plain.ownBackBarButtonItem());
    ui::NavigationItem own;
    const auto mine = ui::BarButtonItem::withTitle("返回");
    own.setBackBarButtonItem(mine);
    EXPECT_EQ(arrowBackButton_backBarButtonItem(own), mine);
}

TEST_F(BaseScreensTest, PushedScreenShowsTheArrowAloneUnlessTheScreenBelowSetItsOwn) {
    auto first = ui::ViewController::create();
    first->setTitle("赛程");
    auto nav = BaseNAViewController::create(first);
    show(nav);
    nav->pushViewController(ui::ViewController::create(), false);
    fnd::RunLoop::main().runUntilIdle();
    const auto& bar = nav->navigationBar();
    // The bar takes its back title from the item of the screen below. The four spaces take the
    // place of that screen's title "赛程", so that just the arrow is seen.
    EXPECT_EQ(bar->backButtonTitle(), std::optional<std::string>("    "));
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleForState(ui::ControlStates::Normal), std::optional<std::string>("    "));
    // Two separate calls are compared here: the getter has to hand out one kept item rather than a
    // new one each time.
    EXPECT_EQ(first->navigationItem().backBarButtonItem(), first->navigationItem().backBarButtonItem());

    // Popped first, so that the next push picks up the item set in between.
    nav->popViewControllerAnimated(false);
    first->navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("返回"));
    nav->pushViewController(ui::ViewController::create(), false);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(bar->backButtonTitle(), std::optional<std::string>("返回"));
}

TEST_F(BaseScreensTest, TableScreenIsThemedWithoutTrailingRows) {
    auto screen = ui::TableViewController::create<QVTableViewController>();
    screen->view();
    const auto table = screen->tableView();
    // In a plain table, a footer view, even an empty one, stops separators from being drawn for
    // rows that don't exist.
    ASSERT_TRUE(table->tableFooterView());
    // Changed after the view is loaded, so the checks cover the repainting of an existing table.
    // colour() looks up the current theme when called and therefore gives the night values.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    EXPECT_EQ(table->separatorColor(), colour("SEPERATE"));
    EXPECT_EQ(table->backgroundColor(), colour("TABLEBG"));
}
