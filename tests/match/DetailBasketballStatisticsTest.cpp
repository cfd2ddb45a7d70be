// The basketball statistics on a running match's page: bound when the "数据" tab shows, polling
// only while it shows, let go when the page is left, and a player's name opens his page.

#include "core/AppConfig.h"
#include "match/QVDetailViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "stats/BifenView.h"
#include "stats/FootballLiveUpView.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/DWBtnSelectView.h"
#include "web/WebViewController.h"

namespace {

using detailtest::DetailPageTest;

// Holds the navigation controller so tests can inspect its top page and pop it. The helpers build
// a basketball page whose statistics requests end at the test server, switch its tabs and count
// those requests.
class DetailBasketballStatisticsTest : public DetailPageTest {
protected:
    // A live basketball page ("/nba/" in its address) pushed on a navigation stack, once its tabs are built.
    std::shared_ptr<QVDetailViewController> pushBasketballPage() {
        // The title and league reappear in the assertions. The title is split at "vs" into the two
        // team names, and name_cn becomes the match parameter of the player page's address.
        fnd::Json item = detailtest::liveItem();
        item["txt_live"] = false;
        item["title"] = "海城飞鲨 vs 云岭雪豹";
        item["league"] = {{"name_cn", "星河联赛"}};
        serveJson("/m/ios/json/quorvex/nba/2026/qv-77.htm", item);
        serveJson("/json/match/77.htm", detailtest::liveMatchFile());
        AppConfig::sharedManager().matchDomain = server.origin();
        // One route is registered per kind, for example
        // /dc/matchs/data/2026-12-13/bifen_77_code.htm, and each answers "0". The polling test
        // waits for six such requests, so a kind added to or removed from this list changes that
        // number too.
        for (const char* kind : {"bifen", "player", "score_team", "score_rank", "stats_team", "roster_oncourt"}) {
            server.route("GET", std::string("/dc/matchs/data/2026-12-13/") + kind + "_77_code.htm",
                         [](const auto&) { return qvtest::Reply::text("0"); });
        }
        nav = ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        auto page = makePage("/quorvex/nba/2026/qv-77.htm");
        nav->pushViewController(page, false);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns the page.
        EXPECT_TRUE(qvtest::runUntil([&] { return page->switchBtn != nullptr; }));
        return page;
    }
    // Plays a tab change through to the end of the scroll. The title lookup is zero-based while
    // the button call takes a one-based position, so a tab found at 2 is selected as 3 and
    // scrolled to as 2. A missing title stops only this helper; the calling test runs on.
    static void showTab(QVDetailViewController& page, const std::string& title) {
        const long index = page.switchBtn->titleIndexInBtnV(title);
        ASSERT_GE(index, 0) << title;
        page.switchBtn->btnSelectOrigionAtIndex(index + 1);
        page.setScrollViewContetnOffsetNoAnimationIndex(index);
        page.scrollEndUpdateTable();
    }
    // Counts every recorded path with this suffix, whatever its kind, so the number only grows as
    // polling repeats.
    std::size_t codeRequests() const {
        std::size_t n = 0;
        for (const auto& path : paths()) n += path.find("_77_code.htm") != std::string::npos ? 1 : 0;
        return n;
    }

    std::shared_ptr<ui::NavigationController> nav;
};

// Follows one statistics view from idle, through tab and application state changes, to its release
// with the page.
TEST_F(DetailBasketballStatisticsTest, ThePagePollsWhileTheTabShowsAndLetsGoAtTheEnd) {
    auto page = pushBasketballPage();
    ASSERT_TRUE(page->bifenV);
    // A weak reference watches the view without keeping it alive, which the last check depends on.
    const std::weak_ptr<BifenView> weakView = page->bifenV;
    EXPECT_EQ(page->bifenV->frame().size.height, 0);  // it grows with what it shows
    EXPECT_FALSE(page->bifenV->isUpdating());
    showTab(*page, "数据");
    EXPECT_TRUE(page->bifenV->isUpdating());
    // The split drops only "vs" and keeps the spaces around it, so the host ends in a space and
    // the visitor starts with one.
    EXPECT_EQ(page->bifenV->matchHost(), "海城飞鲨 ");
    EXPECT_EQ(page->bifenV->matchVisiter(), " 云岭雪豹");
    EXPECT_EQ(page->bifenV->matchId(), "77");
    ASSERT_TRUE(qvtest::runUntil([&] { return codeRequests() == 6; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return page->dateRequestDic.count("数据") == 1; }));

    // The order matters, as each step starts from the state the previous one left. Polling resumes
    // in the foreground because the second step had already gone back to the statistics tab.
    struct Step {
        const char* state;
        std::function<void()> enter;
        bool updating;
    } steps[] = {
        {"another tab", [&] { showTab(*page, "评论"); }, false},
        {"the statistics again", [&] { showTab(*page, "数据"); }, true},
        {"background", [] { fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification); }, false},
        {"foreground", [] { fnd::NotificationCenter::defaultCenter().post(ui::kApplicationWillEnterForegroundNotification); }, true},
    };
    for (const auto& step : steps) {
        step.enter();
        qvtest::advance(0.1);
        ASSERT_TRUE(page->bifenV) << step.state;
        EXPECT_EQ(page->bifenV->isUpdating(), step.updating) << step.state;
    }
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The local pointer has to go before the pop. While it is held, the page and its statistics
    // view outlive their place on the stack and the weak pointer cannot expire.
    page.reset();
    nav->popViewControllerAnimated(false);
    qvtest::advance(1.1);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_TRUE(weakView.expired());
}

// Checks the address built for a tapped player, including the escaping of names and the choice
// between the basketball and football pages.
TEST_F(DetailBasketballStatisticsTest, APlayerNameOpensThePlayerPage) {
    auto page = pushBasketballPage();
    ASSERT_TRUE(page->bifenV && page->bifenV->playerTapped);
    // The handler takes the player first and the team second, the reverse of playerPageURL below.
    // The names carry a space, an ampersand and a hash, which would break the query if they went
    // in unescaped.
    page->bifenV->playerTapped("林 一&二", "海城#飞鲨");
    const auto browser = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(page->isPushing);
    // get_if yields null when the browser's data holds something other than a string, so the
    // assertion below guards the dereference.
    const auto* url = std::get_if<std::string>(&browser->data);
    ASSERT_TRUE(url);
    // Skips the scheme and the host, whose port can differ between runs, and compares from the
    // first slash of the path. In the values a space becomes %20, an ampersand %26 and a hash %23.
    EXPECT_EQ(url->substr(url->find('/', url->find("://") + 3)),
              "/m_basketball/player.html?match=%E6%98%9F%E6%B2%B3%E8%81%94%E8%B5%9B&team=%E6%B5%B7%E5%9F%8E%23%E9%A3%9E%E9%B2%A8"
              "&player=%E6%9E%97%20%E4%B8%80%26%E4%BA%8C&hidenav=true&backbtn=false");
    // A page other than basketball opens the football player page.
    page->neiyeUrl = server.origin() + "/m/ios/json/quorvex/2026/qv-77.htm";
    const auto football = page->playerPageURL("海城飞鲨", "林一");
    EXPECT_NE(football.find("/html/mobile/player.html?match="), std::string::npos) << football;
    nav->popToRootViewControllerAnimated(false);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
}

// Runs on the base fixture, so it builds its own navigation stack and sets the league and the page
// flags by hand. These go in before createSignalScrollVWithDic, after which the line-up view must
// exist.
TEST_F(DetailPageTest, APlayerOnTheLineUpOpensTheFootballPlayerPage) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->league = {{"name_cn", "银河超级联赛"}};
    page->isTextLive = true;
    page->neiyeLabels = "足球";
    page->createSignalScrollVWithDic({{"match_id", 61}, {"title", "江东流星 vs 松原铁卫"}});
    ASSERT_TRUE(page->shoufaFootballView && page->shoufaFootballView->clickedPlayer);
    auto nav = ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
    window->setRootViewController(nav);
    nav->pushViewController(page, false);
    // Here the team comes first and the player second, unlike the basketball handler.
    page->shoufaFootballView->clickedPlayer("江东流星", "林一");
    const auto browser = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(browser);
    const auto* url = std::get_if<std::string>(&browser->data);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->substr(url->find('/', url->find("://") + 3)),
              "/html/mobile/player.html?match=%E9%93%B6%E6%B2%B3%E8%B6%85%E7%BA%A7%E8%81%94%E8%B5%9B"
              "&team=%E6%B1%9F%E4%B8%9C%E6%B5%81%E6%98%9F&player=%E6%9E%97%E4%B8%80&hidenav=true&backbtn=false");
    nav->popToRootViewControllerAnimated(false);
}

}  // namespace
