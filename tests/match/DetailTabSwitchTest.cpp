/*
 * Moves an inside page from tab to tab and checks what the change sets off: the page option behind
 * a title, loading, the statistics and line-up views, the loading overlay, the input bar, the user
 * agent and the banner request. Some tests give a loaded page a bar with one title; others push a
 * page fed by the test server. A title is selected in the bar before scrollEndUpdateTable runs,
 * since the page works out its tab from the bar. Load times are kept by title in dateRequestDic,
 * and removing an entry makes the next visit a first one.
 */
#include "app/KRTBannerItem.h"
#include "comments/CommentTool.h"
#include "comments/InputTextView.h"
#include "core/Common.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/web/WebView.h"

#include <algorithm>
#include "stats/FootballLiveUpView.h"
#include "stats/FootballTongjiView.h"
#include "tests/match/DetailPageFixture.h"

namespace {

using detailtest::DetailPageTest;

// A loaded page whose tab bar holds the one title given, with a table of its own.
void showOnlyTab(QVDetailViewController& page, const std::string& title) {
    // Button numbers in the bar start at 1, so 1 selects the one title. The table begins at y 36,
    // directly under the 36-point bar.
    page.switchBtn = DWBtnSelectView::create({0, 0, 320, 36});
    page.switchBtn->btnNameDataWithArr({title});
    page.switchBtn->btnSelectOrigionAtIndex(1);
    page.pullV = PullTableView::create({0, 36, 320, 400});
}

TEST_F(DetailPageTest, EachTabTitleHasItsPageOption) {
    // The page knows the lottery tab by the title in the configuration, so that title is set
    // before any option is looked up.
    AppConfig::sharedManager().caipiaoTitle = "彩票";
    // A title alone does not settle the option. 评论 gives 1024 on a replay address and 2048 on the
    // live one, even with a count behind it; 直播 gives 4096 with text live and 2 without. Some
    // titles share an option, such as 战报 and 新闻 with 8.
    struct Case {
        const char* title;
        const char* filename;
        bool textLive;
        std::int64_t option;
    } cases[] = {
        {"评论", "/zuqiu/2026/v-luxiang.htm", false, 1024}, {"评论12", "/quorvex/2026/qv-1.htm", false, 2048},
        {"数据", "", false, 64},    {"战报", "", false, 8},   {"竞猜", "", false, 256}, {"首发", "", false, 128},
        {"录像", "", false, 16},    {"直播", "", true, 4096}, {"直播", "", false, 2},   {"新闻", "", false, 8},
        {"视频", "", false, 4},     {"集锦", "", false, 4},   {"彩票", "", false, 8192}, {"花絮", "", false, 4},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, c.filename);
        page->isTextLive = c.textLive;
        showOnlyTab(*page, c.title);
        page->currentDefaultSegmentOpention();
        EXPECT_EQ(page->currentOpention, c.option) << c.title;
    }
}

TEST_F(DetailPageTest, TheLotteryTabMarksTheUserAgentAndOtherTabsUnmarkIt) {
    AppConfig::sharedManager().caipiaoTitle = "彩票";
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    const auto userAgent = [] { return fnd::UserDefaults::standard().stringForKey("UserAgent").value_or(""); };
    // The order matters: the same page shows the lottery tab first, so the second pass proves that
    // the mark is taken off again, not just that it was absent.
    for (const auto& [title, marked] : std::vector<std::pair<std::string, bool>>{{"彩票", true}, {"评论", false}}) {
        showOnlyTab(*page, title);
        page->scrollEndUpdateTable();
        EXPECT_EQ(fnd::contains(userAgent(), "Quorvex-IosClient"), marked) << title;
    }
}

TEST_F(DetailPageTest, ATabLoadsOnItsFirstVisitAndOnlyReloadsLater) {
    serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
    serveJson("/json/match/77.htm", detailtest::liveMatchFile());
    auto page = makePage("/quorvex/2026/qv-77.htm");
    std::shared_ptr<ui::NavigationController> nav;
    ASSERT_TRUE(detailtest::pushServedPage(window, page, nav));
    // A first visit stamps the tab with its load time; later visits only reload.
    const auto visit = [&](const std::string& title) {
        // Time moves on five seconds before each visit, so a stamp left by an earlier visit cannot
        // equal the current time and be taken for a new load.
        qvtest::advance(5);
        const long index = page->switchBtn->titleIndexInBtnV(title);
        page->switchBtn->btnSelectOrigionAtIndex(index + 1);
        page->setScrollViewContetnOffsetNoAnimationIndex(index);
        page->scrollEndUpdateTable();
        const auto stamp = page->dateRequestDic.find(title);
        return stamp != page->dateRequestDic.end() &&
               stamp->second.secondsSince1970() == Common::getNowDate().secondsSince1970();
    };
    EXPECT_TRUE(visit("战报"));
    EXPECT_FALSE(visit("战报"));
    page->dateRequestDic.erase("战报");
    EXPECT_TRUE(visit("战报"));
    // The text-live tab is filled by the text live: it is never loaded here.
    page->dateRequestDic.clear();
    EXPECT_FALSE(visit("直播"));
    // visit also returns false for an old stamp, so this checks separately that no stamp was
    // written at all.
    EXPECT_FALSE(page->dateRequestDic.count("直播"));
}

// A live page with every tab, shown in a navigation stack, and the tab switch a finger makes.
class DetailShownTabsTest : public DetailPageTest {
protected:
    // The routes and statsWebBase are in place before the push, because showing the page starts
    // its loading.
    void SetUp() override {
        DetailPageTest::SetUp();
        serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
        serveJson("/json/match/77.htm", detailtest::liveMatchFile());
        server.route("GET", "/match/77.html", [](const auto&) { return qvtest::Reply::text("<p>技术统计</p>"); });
        page = makePage("/quorvex/2026/qv-77.htm");
        page->statsWebBase = server.origin();
        shown = detailtest::pushServedPage(window, page, nav);
    }
    // A failed ASSERT here leaves select, not the test that called it. The title index counts from
    // 0 and the bar's button numbers from 1, hence the added one; the scroll call takes the plain
    // index.
    void select(const std::string& title) {
        const long index = page->switchBtn->titleIndexInBtnV(title);
        ASSERT_GE(index, 0) << title;
        page->switchBtn->btnSelectOrigionAtIndex(index + 1);
        page->setScrollViewContetnOffsetNoAnimationIndex(index);
        page->scrollEndUpdateTable();
    }

    std::shared_ptr<QVDetailViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
    bool shown = false;
};

TEST_F(DetailShownTabsTest, TheNativeStatisticsRunOnlyWhileTheirTabShows) {
    ASSERT_TRUE(shown);
    select("数据");
    ASSERT_TRUE(page->tongjiFootballView);
    EXPECT_TRUE(page->tongjiFootballView->isUpdating());
    // The names are compared with their spaces, one after the home team and one before the
    // visitors, so trimming them on the way to the view would fail here.
    EXPECT_EQ(page->tongjiFootballView->hostTeam, "青山联 ");
    EXPECT_EQ(page->tongjiFootballView->visitTeam, " 白河队");
    // The request goes out asynchronously, so the server's list of requested paths is polled until
    // it shows up.
    EXPECT_TRUE(qvtest::runUntil([&] {
        const auto list = paths();
        return std::find(list.begin(), list.end(), "/match/77.html") != list.end();
    }));
    select("评论");
    EXPECT_FALSE(page->tongjiFootballView->isUpdating());
    select("数据");
    EXPECT_TRUE(page->tongjiFootballView->isUpdating());

    // The line-up view is built on its first visit; its load stamps the tab and ends the pull.
    page->dateRequestDic.erase("首发");
    select("首发");
    ASSERT_TRUE(page->shoufaFootballView);
    EXPECT_EQ(page->shoufaFootballView->hostTeam, "青山联 ");
    EXPECT_EQ(page->shoufaFootballView->matchDate, page->matchFormatDate);
    page->pullV->setPullTableIsRefreshing(true);
    page->dateRequestDic.erase("首发");
    // Runs the view's load callback by hand, as a successful load would. The stamp was just erased
    // and the table marked as refreshing, so the new stamp and the end of the refresh both follow
    // from this call.
    page->shoufaFootballView->stateBlock(true, page->pullV);
    EXPECT_TRUE(page->dateRequestDic.count("首发"));
    qvtest::advance(0.3);
    EXPECT_FALSE(page->pullV->pullTableIsRefreshing());
}

TEST_F(DetailPageTest, HTMLStatisticsTakeTheThemeColoursOnce) {
    for (const bool night : {false, true}) {
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? "NIGHT" : "NORMAL");
        auto page = loadedPage(QVDetailViewController::kVideo, "/nba/20261213/v1.htm");
        page->HTMLTongJi = "<p>统计</p>";
        showOnlyTab(*page, "数据");
        page->pullV->setTableHeaderView(ui::WebView::create({0, 0, 320, 10}));
        page->scrollEndUpdateTable();
        // The style block is written into the stored HTML itself. The second scrollEndUpdateTable
        // below therefore has to recognise it, or the text would gain another block on each visit.
        const std::string expected = night ? "<style>*{background:#18202E;color:#999999;}</style><p>统计</p>"
                                           : "<style>*{background:#ffffff;color:#000000;}</style><p>统计</p>";
        EXPECT_EQ(page->HTMLTongJi.value_or(""), expected);
        page->scrollEndUpdateTable();
        EXPECT_EQ(page->HTMLTongJi.value_or(""), expected);
    }
}

TEST_F(DetailPageTest, TheInputBarAndTheTableShareThePage) {
    // The tab bar's 36 points count on a live page but not on a news page without a match: 评论
    // leaves 480 - 44 - 36 = 400 points for the table, 新闻 480 - 44 = 436. A tab without the input
    // bar gets its 44 points back, as 数据 does with 444.
    struct Case {
        const char* title;
        std::int32_t kind;
        const char* matchId;
        bool barShown;
        double tableHeight;  // of a 480-point page under a 36-point tab bar
    } cases[] = {
        {"评论", QVDetailViewController::kLive, "77", true, 480 - 44 - 36},
        {"数据", QVDetailViewController::kLive, "77", false, 480 - 36},
        {"新闻", QVDetailViewController::kNews, "", true, 480 - 44},
        {"战报", QVDetailViewController::kNews, "", false, 480},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(c.kind, "/zuqiu/2026-12-13/n1.htm");
        page->matchID = c.matchId;
        page->view()->setFrame({0, 0, 320, 480});
        showOnlyTab(*page, c.title);
        // The input bar starts at y 480, just below the page, so finding it at 436 proves that it
        // was moved up and not left in place.
        page->inputBox = InputTextView::create({0, 480, 320, 44});
        page->pullV->setContentInset({0, 0, 110, 0});
        page->adjustInputTextVFrameWithPullView(page->pullV);
        qvtest::advance(0.2);
        EXPECT_EQ(!page->inputBox->isHidden(), c.barShown) << c.title;
        if (c.barShown) {
            EXPECT_EQ(page->inputBox->frame().origin.y, 480 - 44) << c.title;
        }
        EXPECT_EQ(page->pullV->frame().size.height, c.tableHeight) << c.title;
        EXPECT_EQ(page->pullV->contentInset().bottom, 0) << c.title;
    }
}

TEST_F(DetailPageTest, CommentListsSayWhenThereIsNoMore) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    showOnlyTab(*page, "评论");
    page->currentDefaultSegmentOpention();
    page->pullV->addLoadMoreViewAndAutoLoadMore(true, true);
    // A page number of -1 means there is nothing further to fetch, while 2 is a page still to
    // come. This address gives option 2048, which goes by commentPageJijin; the replay option
    // below goes by commentPageLuxiang.
    page->commentTool->commentPageJijin = -1;
    page->currentPullviewFootViewLoadMoreState();
    EXPECT_TRUE(page->pullV->loadMoreView->isNoMoreData());
    page->commentTool->commentPageJijin = 2;
    page->currentPullviewFootViewLoadMoreState();
    EXPECT_FALSE(page->pullV->loadMoreView->isNoMoreData());

    // Replay comments waiting for a tap keep their footer as it is.
    page->filename = "/zuqiu/2026/v-luxiang.htm";
    // The option is stored on the page, so the new filename takes effect through this call.
    page->currentDefaultSegmentOpention();
    ASSERT_EQ(page->currentOpention, 1024);
    page->commentTool->commentStateLuxiang = CommentTool::kStateWaitingForTap;
    page->commentTool->commentPageLuxiang = -1;
    page->currentPullviewFootViewLoadMoreState();
    EXPECT_FALSE(page->pullV->loadMoreView->isNoMoreData());
    page->commentTool->commentStateLuxiang = CommentTool::kStateLoaded;
    page->currentPullviewFootViewLoadMoreState();
    EXPECT_TRUE(page->pullV->loadMoreView->isNoMoreData());
}

// Tabs whose content the page does not load itself yet (the statistics and line-up panels, the
// match report, the guess list) must still take the loading overlay away, or the tab would show
// a spinner for ever.
TEST_F(DetailShownTabsTest, TheLoadingOverlayOfEveryTabGoes) {
    ASSERT_TRUE(shown);
    const auto controller = page->sharedAs<ui::ViewController>();
    for (const char* title : {"数据", "首发", "战报", "竞猜"}) {
        SCOPED_TRACE(title);
        select(title);
        // The overlay has to be seen first; otherwise the wait below would also pass for a tab
        // that had shown none.
        EXPECT_TRUE(Common::isWaitingAnimating(controller));
        EXPECT_TRUE(qvtest::runUntil([&] {
            qvtest::advance(0.3);
            return !Common::isWaitingAnimating(controller);
        }));
    }
}

}  // namespace

// A tab's first visit asks for the banners at the address of the slot its page shows, the
// report tab the news slot's.
TEST_F(DetailShownTabsTest, AFirstVisitAsksForTheBannersOfItsSlot) {
    ASSERT_TRUE(shown);
    auto slot = std::make_shared<KRTBannerItem>();
    slot->enable = true;
    slot->url = server.origin() + "/ad/news.htm";
    AppConfig::sharedManager().bannerNewsZuqiuNeiye = slot;
    serveJson("/ad/news.htm", fnd::Json::array());
    // A stamp left from an earlier load would make this a later visit, which just reloads, so it
    // is removed first.
    page->dateRequestDic.erase("战报");
    select("战报");
    EXPECT_TRUE(qvtest::runUntil([&] {
        const auto list = paths();
        return std::find(list.begin(), list.end(), "/ad/news.htm") != list.end();
    }));
}
