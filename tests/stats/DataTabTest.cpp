/*
 * Drives the data tab through its web pages: the menu request, the league bar built from it, the
 * choice of the default league, loading on first show, and links that open a browser. Tests lay
 * down routes, show the shell, then tap, drag or post notifications and compare the bar, the pager
 * and the requests the server saw. Two kinds of waiting are mixed: advance moves the manual clock
 * for scrolls and overlays, while the waitFor methods run the loop until network replies are in.
 * `pullDateDic` ties them together, as an entry there marks a page whose load has ended.
 */
#include "app/AppDelegate.h"
#include "core/AppConfig.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "stats/IntergralRankingVC.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankingTool.h"
#include "tests/stats/DataTabShell.h"
#include "tests/support/net/ReplyGate.h"
#include "web/PullRefreshWebview.h"
#include "web/WebViewController.h"

#include "platform/ui/render/Render.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class DataTab : public DataTabTest {
protected:
    // Shows the tab with a menu of `count` leagues and waits for the default page's load.
    void openWith(const fnd::Json& menu, std::size_t count) {
        // The routes come first because showing the shell makes the tab ask for the menu at once.
        // The method returns when the bar exists; a test that needs the page itself goes on to
        // waitForLoadTime(1).
        serveMenu(menu);
        servePages(count);
        showShell();
        ASSERT_TRUE(waitForBar());
    }
    // Entries are keyed by the button's number as text, "1" for the first league. A failed load
    // gets an entry too, so true means the load ended, not that it succeeded.
    bool waitForLoadTime(long buttonIndex) {
        return qvtest::runUntil([&] { return tab()->pullDateDic.contains(std::to_string(buttonIndex)); });
    }
};

TEST_F(DataTab, ViewLoadShowsTheOverlayAndSetsTheTab) {
    // Set to something other than 1 beforehand, so that the check below proves the view load
    // writes the value.
    AppConfig::sharedManager().intergralvVersion = 2;
    server.route("GET", "/json/paihang/", [](const auto&) {
        auto reply = qvtest::Reply::json(menuOf(2).dump());
        // The delay leaves time to see the overlay up and the bar still missing before the menu
        // arrives.
        reply.delaySeconds = 0.3;
        return reply;
    });
    showShell();
    EXPECT_TRUE(waiting());
    EXPECT_EQ(AppConfig::sharedManager().intergralvVersion, 1);
    const auto events = kit::Analytics::shared().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) { return event.eventId == "bar_data"; }));
    EXPECT_EQ(tab()->titleUMeng, "数据");
    EXPECT_EQ(tab()->navigationItem().title(), "Quorvex");
    const auto right = tab()->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(right && right->customView());
    EXPECT_EQ(right->customView()->frame().size, (gfx::Size{25, 25}));
    EXPECT_FALSE(tab()->switchBtn) << "no bar before the menu";
    ASSERT_TRUE(waitForBar());
    EXPECT_EQ(requestsFor("/json/paihang/"), 1u);
}

TEST_F(DataTab, MenuFailureShowsTheRetryOverlayAndATapRetries) {
    // An error page, even one whose body is a JSON object, is a failed menu.
    server.route("GET", "/json/paihang/", [](const auto&) { return qvtest::Reply::json(menuOf(2).dump(), 404); });
    servePages(2);
    showShell();
    ASSERT_TRUE(qvtest::runUntil([&] { return !toastText().empty(); }));
    EXPECT_EQ(toastText(), "您的网络不给力");
    advance(1);
    EXPECT_FALSE(waiting());
    const auto texts = labelTexts();
    EXPECT_TRUE(contains(texts, "当前无网络连接"));
    EXPECT_TRUE(contains(texts, "点我刷新试试"));
    EXPECT_FALSE(tab()->switchBtn);
    EXPECT_FALSE(tab()->rankTool->rankingData);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "data-tab-retry.png", 1));

    // The good menu replaces the failing route before the tap, so the second request succeeds and
    // the total becomes 2.
    serveMenu(menuOf(2));
    // The point is the middle of a 375 point wide screen, within the retry overlay.
    window->tap({187.5, 300});
    ASSERT_TRUE(waitForBar());
    EXPECT_EQ(requestsFor("/json/paihang/"), 2u);
    ASSERT_TRUE(waitForLoadTime(1));
    EXPECT_EQ(requestsFor("/p/1.html"), 1u);
}

TEST_F(DataTab, BarHeightAndLayoutFollowTheDeviceAndTheLeagueCount) {
    // Each device is tried on both sides of its limit: a phone fits 5 leagues and scrolls from 6,
    // a pad fits 10 and scrolls from 11. The bar is 36 high on the phone and 50 on the pad,
    // whatever the count.
    const struct {
        bool pad;
        std::size_t leagues;
        double height;
        bool scrolling;
    } cases[] = {{false, 5, 36, false}, {false, 6, 36, true}, {true, 10, 50, false}, {true, 11, 50, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.leagues);
        // Idiom and screen are set before the shell is built, since showShell sizes the window
        // from the screen. Each pass builds a new shell on the same server, so request counts
        // would add up across passes and are not checked here.
        ui::Device::currentDevice().setUserInterfaceIdiom(item.pad ? ui::UserInterfaceIdiom::Pad
                                                                    : ui::UserInterfaceIdiom::Phone);
        ui::Screen::mainScreen().setProfileForTesting(item.pad ? ui::ScreenProfile::iPad() : ui::ScreenProfile::iPhone6());
        openWith(menuOf(item.leagues), item.leagues);
        const auto& bar = tab()->switchBtn;
        const double width = tab()->view()->frame().size.width;
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 0, width, item.height}));
        EXPECT_EQ(bar->scrollV != nullptr, item.scrolling);
        EXPECT_EQ(bar->countsTitle(), static_cast<long>(item.leagues));
        // The pager starts where the bar ends, so its top must move with the bar's height.
        EXPECT_EQ(tab()->scrollView->frame().origin.y, item.height);
        EXPECT_EQ(tab()->scrollVPageCount(), static_cast<std::int64_t>(item.leagues));
        EXPECT_EQ(tab()->view()->subviews().back(), bar) << "the bar lies in front";
        ASSERT_TRUE(waitForLoadTime(1));
        EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / ("data-tab-" + std::to_string(item.leagues) + ".png"), 1));
    }
}

// `important` goes into the menu as it is, or is left out when null; `selected` is the expected
// button, counted from 1.
struct DefaultLeagueCase {
    fnd::Json important;
    std::vector<std::string> followedLeagues;
    long selected;
};

class DefaultLeague : public DataTab, public ::testing::WithParamInterface<DefaultLeagueCase> {};

TEST_P(DefaultLeague, FollowsTheMenuOrTheFollowedTeamsAndLoadsOnlyThatPage) {
    const auto& item = GetParam();
    // The menu answers once the followed teams are in place: the shell's own catalogue load
    // rebuilds them from the stored choice when it ends.
    qvtest::ReplyGate menu;
    server.route("GET", "/json/paihang/", [&menu, text = menuOf(3, item.important).dump()](const auto&) {
        return menu.pass(qvtest::Reply::json(text));
    });
    servePages(3);
    showShell();
    auto& teams = AttentionTeamManager::sharedManager();
    ASSERT_TRUE(qvtest::runUntil([&] { return teams.isCatalogueLoaded(); }));
    // The list is shared by the process, so it is emptied before the case's own teams go in.
    teams.teamCustomItem.clear();
    for (const auto& league : item.followedLeagues) {
        auto team = std::make_shared<TeamItem>();
        team->infoLeague = league;
        teams.teamCustomItem.push_back(team);
    }
    menu.open();
    ASSERT_TRUE(waitForBar());
    advance(1);  // the pager's scroll to the default page
    ASSERT_TRUE(waitForLoadTime(item.selected));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(tab()->switchBtn->selectIndex, item.selected);
    // The bar counts from 1 and the pager from 0: when button 3 is selected, scrollIndex is 2.
    EXPECT_EQ(tab()->scrollIndex, item.selected - 1);
    for (long page = 1; page <= 3; ++page) {
        const std::string path = "/p/" + std::to_string(page) + ".html";
        // Loads have ended by now, so a stray request for another page would already be in the
        // count.
        EXPECT_EQ(requestsFor(path), page == item.selected ? 1u : 0u) << path << " only the default page loads";
    }
}

// `important` counts from 0: 2 selects button 3, and the text "1" works like a number and selects
// button 2. 9 lies past the three leagues and falls back to button 1. With -1 the followed teams
// decide: "篮球 联赛2 东区" contains "联赛2", so button 2 wins although "联赛3" is followed as well, and
// without a match it is button 1. UINT64_MAX would turn into -1 if narrowed to a signed number and
// then pick button 2 through the followed team, so expecting 1 guards against that.
INSTANTIATE_TEST_SUITE_P(DataTab, DefaultLeague,
                         ::testing::Values(DefaultLeagueCase{nullptr, {}, 1}, DefaultLeagueCase{2, {}, 3},
                                           DefaultLeagueCase{"1", {}, 2}, DefaultLeagueCase{9, {}, 1},
                                           DefaultLeagueCase{-1, {"篮球 联赛2 东区", "联赛3"}, 2},
                                           DefaultLeagueCase{-1, {"无关联赛"}, 1}, DefaultLeagueCase{-1, {}, 1},
                                           // The largest values select the first page.
                                           DefaultLeagueCase{INT64_MAX, {"篮球 联赛2 东区"}, 1},
                                           DefaultLeagueCase{fnd::Json(UINT64_MAX), {"篮球 联赛2 东区"}, 1}));

TEST_F(DataTab, EachPageLoadsOnceAndComingBackReportsAPageView) {
    openWith(menuOf(3), 3);
    // The second page is answered once its overlay has been seen: a quick answer would hide the
    // overlay while the tap's second runs.
    qvtest::ReplyGate secondPage;
    // Takes the place of the route that openWith set for this page.
    server.route("GET", "/p/2.html", [&secondPage](const auto&) {
        auto reply = qvtest::Reply::text("<html><body>联赛2</body></html>");
        reply.contentType = "text/html; charset=utf-8";
        return secondPage.pass(reply);
    });
    ASSERT_TRUE(waitForLoadTime(1));
    advance(1);
    EXPECT_FALSE(waiting());
    tapLeague(2);
    EXPECT_TRUE(waiting()) << "the first load of a page shows the overlay";
    secondPage.open();
    ASSERT_TRUE(waitForLoadTime(2));
    advance(1);
    EXPECT_FALSE(waiting());
    tapLeague(1);
    // The page has been loaded before, so coming back brings no overlay.
    EXPECT_FALSE(waiting());
    tapLeague(2);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor("/p/1.html"), 1u);
    EXPECT_EQ(requestsFor("/p/2.html"), 1u);
    EXPECT_EQ(requestsFor("/p/3.html"), 0u);
    const auto views = pageViews();
    // League 1 is reported when it loads and when the second tap returns to it; league 2 when it
    // loads and on the last tap. That makes two each, from one page request each.
    EXPECT_EQ(std::count(views.begin(), views.end(), "数据频道-联赛1"), 2) << "the load and the return";
    EXPECT_EQ(std::count(views.begin(), views.end(), "数据频道-联赛2"), 2);
}

TEST_F(DataTab, SwipingMovesTheBarAndShowsTheNextPage) {
    openWith(menuOf(3), 3);
    ASSERT_TRUE(waitForLoadTime(1));
    // The finger moves 260 points to the left at a height below the bar, which turns the pager by
    // one page.
    window->drag({300, 400}, {40, 400});
    advance(2);
    EXPECT_EQ(tab()->switchBtn->selectIndex, 2);
    ASSERT_TRUE(waitForLoadTime(2));
    EXPECT_EQ(requestsFor("/p/2.html"), 1u);
}

TEST_F(DataTab, FailedPageShowsItsToastOnceAndIsNotRetriedWhenShownAgain) {
    serveMenu(menuOf(2));
    servePages(1);
    server.route("GET", "/p/2.html", [](const auto&) {
        auto reply = qvtest::Reply::text("", 200);
        // The status is 200 but the connection ends before any of the body is sent, so the load
        // fails in transit and not by its status.
        reply.truncateAfter = 0;
        reply.body = "<html>cut short</html>";
        return reply;
    });
    showShell();
    ASSERT_TRUE(waitForBar());
    ASSERT_TRUE(waitForLoadTime(1));
    tapLeague(2);
    // The failed load leaves its entry as well, which is why the later return to this page sends
    // no second request.
    ASSERT_TRUE(waitForLoadTime(2));
    EXPECT_EQ(toastText(), "加载失败");
    tapLeague(1);
    tapLeague(2);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor("/p/2.html"), 1u);
}

TEST_F(DataTab, ClearingTheLoadTimesReloadsTheShownPageOnlyWhenTheTabIsOnScreen) {
    openWith(menuOf(2), 2);
    ASSERT_TRUE(waitForLoadTime(1));
    // Either notification empties the load times, and with the tab on screen the shown page is
    // fetched again straight away. Waiting for the loads to end as well makes the count final
    // before it is compared.
    for (const char* name : {AppDelegate::kEnterBackGroundLongTime, ui::kThemeChangedNotification}) {
        SCOPED_TRACE(name);
        const auto before = requestsFor("/p/1.html");
        fnd::NotificationCenter::defaultCenter().post(name);
        ASSERT_TRUE(waitForLoadTime(1));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_EQ(requestsFor("/p/1.html"), before + 1);
    }
    // Another tab now covers the data tab. The clearing still happens, but the reload waits until
    // the tab is chosen again.
    app->tabBarCtrl->setSelectedIndex(1);
    advance(1);
    const auto before = requestsFor("/p/1.html");
    fnd::NotificationCenter::defaultCenter().post(AppDelegate::kEnterBackGroundLongTime);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(requestsFor("/p/1.html"), before);
    EXPECT_TRUE(tab()->pullDateDic.empty());
    app->tabBarCtrl->setSelectedIndex(3);
    ASSERT_TRUE(waitForLoadTime(1));
    EXPECT_EQ(requestsFor("/p/1.html"), before + 1) << "the shown page reloads when the tab shows again";
}

TEST_F(DataTab, LinkTapOpensABrowserWithTheBackButtonShown) {
    openWith(menuOf(1), 1);
    ASSERT_TRUE(waitForLoadTime(1));
    const auto page = std::dynamic_pointer_cast<PullRefreshWebview>(tab()->currentView);
    ASSERT_TRUE(page);
    // The pair "hidenav=true&backbtn=true" stands in the address twice, the second time inside the
    // value of `a`. The address expected below has both changed, so the replacement works on the
    // whole text and not on one parameter.
    const auto link = fnd::Url::parse("http://www.qv.quorvex.test/x?hidenav=true&backbtn=true&a=hidenav=true&backbtn=true");
    // False keeps the web view from following the link itself; the address goes to a browser
    // pushed on the stack instead.
    EXPECT_FALSE(tab()->shouldStartLoadWithRequest(fnd::UrlRequest(*link), ui::WebViewNavigationType::LinkClicked));
    advance(1);
    const auto browser = std::dynamic_pointer_cast<WebViewController>(stack()->topViewController());
    ASSERT_TRUE(browser);
    // `data` can hold other types too, and get_if gives null when it does not hold an address.
    const auto* url = std::get_if<fnd::Url>(&browser->data);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "http://www.qv.quorvex.test/x?hidenav=true&backbtn=false&a=hidenav=true&backbtn=false");
    EXPECT_TRUE(browser->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->getRequestURL(), "http://www.qv.quorvex.test/p/1.html") << "the league page stays";
}

TEST_F(DataTab, MenuWithoutLeaguesBuildsAnEmptyBarAndStopsWaiting) {
    // The menu has no "league" key at all. The bar is still created with no buttons, which is what
    // lets openWith return.
    openWith(fnd::Json{{"important", 0}}, 0);
    advance(1);
    EXPECT_EQ(tab()->switchBtn->countsTitle(), 0);
    EXPECT_EQ(tab()->scrollVPageCount(), 0);
    EXPECT_FALSE(waiting());
}

}  // namespace
