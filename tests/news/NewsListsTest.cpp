// The news tab's day files and lists against a loopback server on the manual clock (the day is
// 2026-12-13 in Shanghai): the sorting into six lists, the label filter, refresh and load more,
// the automatic load more, the followed page's states and the failure paths.

#include "tests/news/NewsTabFixture.h"

#include "core/AppConfig.h"
#include "follow/KRTGather.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace newstest;

// Lists are reached in two ways here: some tests hand a parsed day straight to a screen whose view
// is not loaded, the others show the tab and let it ask the loopback server. The second kind calls
// settle() after each trigger, because answers arrive asynchronously.
class NewsListsTest : public NewsTabFixture {};

// A screen whose view never loads: the lists alone, with no automatic step left.
std::shared_ptr<NewslistViewController> bareScreen() {
    auto screen = ui::ViewController::create<NewslistViewController>();
    // The step counter is static and so shared by all screens; it is spent here after creation.
    // With steps left, the short lists of these tests would pass the automatic test and start
    // asking for earlier days.
    NewslistViewController::autoLoadMoreCount = NewslistViewController::kAutoLoadMoreSteps;
    return screen;
}

// The day goes straight into succeedWithData, so sorting is checked without any request. An item
// may land in several lists: its type and its labels are each enough to place it.
TEST_F(NewsListsTest, ItemsAreSortedIntoTheSixListsByTypeAndCommaFramedLabels) {
    auto screen = bareScreen();
    Json day = Json::array({
        item("篮球类型", "nba", "星河联赛"),
        item("足球类型", "zuqiu", "银河超级联赛"),
        item("篮球标签", "", "CBA,篮球"),
        item("篮球赛不算", "", "篮球赛"),
        item("两项都是", "nba", "篮球,足球"),
        item("足球类型带篮球", "zuqiu", "篮球"),
        item("隐藏的", "nba", "星河联赛"),
        item("都不是", "other", ""),
    });
    // Index 6 is "隐藏的". It stays in allNews and basketballNews; the level takes effect in the
    // filtered list, which is one title shorter.
    day[6]["lvl"] = "2";
    // With an empty type, "篮球标签" can count as basketball through its labels alone, so finding it
    // in the list proves that the key "lable" is read when "label" is absent.
    day[2].erase("label");
    day[2]["lable"] = "CBA,篮球";
    // An entry that is a string and not an object must be skipped without ending the sorting:
    // allNews still holds the eight real items.
    day.push_back("not an item");
    screen->succeedWithData(day);
    EXPECT_EQ(titlesOf(screen->allNews), (std::vector<std::string>{"篮球类型", "足球类型", "篮球标签", "篮球赛不算",
                                                                   "两项都是", "足球类型带篮球", "隐藏的", "都不是"}));
    // "篮球赛" begins with "篮球" but is a different label, so "篮球赛不算" is missing: labels are compared
    // whole, between commas. "足球类型带篮球" is here by its label and in the football list by its type.
    EXPECT_EQ(titlesOf(screen->basketballNews),
              (std::vector<std::string>{"篮球类型", "篮球标签", "两项都是", "足球类型带篮球", "隐藏的"}));
    EXPECT_EQ(titlesOf(screen->footballNews), (std::vector<std::string>{"足球类型", "两项都是", "足球类型带篮球"}));
    // "全部" lets every item through but the one of lvl 2.
    EXPECT_EQ(titlesOf(screen->basketballAlreadNews),
              (std::vector<std::string>{"篮球类型", "篮球标签", "两项都是", "足球类型带篮球"}));
    // No football item has lvl 2, so under "全部" the filtered list equals the full one.
    EXPECT_EQ(titlesOf(screen->footballAlreadNews), titlesOf(screen->footballNews));
    EXPECT_TRUE(screen->focusNews.empty()) << "no team is followed";
}

TEST_F(NewsListsTest, TheSelectedLabelFiltersTheShownListAndAnUnknownStoredLabelIsIgnored) {
    auto& defaults = fnd::UserDefaults::standard();
    const Json day = Json::array({item("星河一", "nba", "篮球,星河联赛"), item("东岸一", "nba", "篮球,东岸联赛"),
                                  item("NBA一", "nba", "NBA")});
    struct Case {
        std::string stored;
        std::string selected;
        std::vector<std::string> shown;
    } cases[] = {
        {"", "全部", {"星河一", "东岸一", "NBA一"}},
        {"NBA", "NBA", {"NBA一"}},
        {"不再提供的标签", "全部", {"星河一", "东岸一", "NBA一"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The label must be stored before the screen is created, since the selection is already
        // checked before any data arrives.
        defaults.setString(c.stored, NewslistViewController::kBasketballLabelKey);
        auto screen = bareScreen();
        EXPECT_EQ(screen->labeNBANewsSelected(), c.selected);
        screen->succeedWithData(day);
        EXPECT_EQ(titlesOf(screen->basketballAlreadNews), c.shown);
    }
    EXPECT_EQ(defaults.stringForKey(NewslistViewController::kBasketballLabelKey), "不再提供的标签")
        << "an ignored label is not written back";
    // The stored label is still set at this point, so the empty result comes from the
    // configuration offering no labels.
    AppConfig::sharedManager().news = Json::object();
    EXPECT_EQ(bareScreen()->labeNBANewsSelected(), std::nullopt) << "no label list";
}

TEST_F(NewsListsTest, ARefreshLoadsTodayAndShortListsWalkBackADayAtATimeUpToSevenSteps) {
    // The steps add up like this: 2 used after the 13th, 4 after the 12th, 6 after the 11th. The
    // missing 10th takes the seventh and asks for the 9th, whose failure finds none left, which
    // makes five requests.
    serveDays({{"2026/12/13", items("今日篮球", "nba", "篮球", 3)},
               {"2026/12/12", items("昨日篮球", "nba", "篮球", 3)},
               {"2026/12/11", items("前日篮球", "nba", "篮球", 3)}});
    show(1);
    ASSERT_TRUE(settle());
    // No football and no followed team: each successful answer uses two of the seven steps
    // (the followed test takes one without loading), a failed one a single step.
    EXPECT_EQ(site.daysAsked(),
              (std::vector<std::string>{"2026/12/13", "2026/12/12", "2026/12/11", "2026/12/10", "2026/12/09"}));
    // Three days of three items give 9, still under the phone's limit of 10, so it was the steps
    // and not the length that ended the walk.
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).size(), 9u);
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).front(), "今日篮球 1");
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).back(), "前日篮球 3");
    EXPECT_FALSE(news->isLoadingMore());

    // A pull-up still loads the next day by hand; a refresh replaces everything with today.
    news->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.daysAsked().back(), "2026/12/08");
    news->pullRefreshEvent();
    ASSERT_TRUE(settle());
    // Today's file holds three items, so reaching nine again shows that the refresh also gave the
    // automatic walk its steps back.
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).size(), 9u) << "the refresh starts over from today";
    EXPECT_EQ(titlesOf(news->allNews).front(), "今日篮球 1");
}

// The limit is exclusive: 9 entries load and 10 do not on a phone, 19 and 20 on a pad. A count of
// 6 still allows the seventh step, and 7 allows none. A refused test must leave the counter alone.
TEST_F(NewsListsTest, TheAutomaticTestCountsAStepBelowTheLimitOfTheDevice) {
    struct Case {
        ui::UserInterfaceIdiom idiom;
        int entries;
        int countBefore;
        bool loads;
    } cases[] = {
        {ui::UserInterfaceIdiom::Phone, 9, 0, true},   {ui::UserInterfaceIdiom::Phone, 10, 0, false},
        {ui::UserInterfaceIdiom::Pad, 19, 0, true},    {ui::UserInterfaceIdiom::Pad, 20, 0, false},
        {ui::UserInterfaceIdiom::Phone, 0, 6, true},   {ui::UserInterfaceIdiom::Phone, 0, 7, false},
    };
    auto screen = ui::ViewController::create<NewslistViewController>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries * 100 + c.countBefore);
        ui::Device::currentDevice().setUserInterfaceIdiom(c.idiom);
        NewslistViewController::autoLoadMoreCount = c.countBefore;
        // The same item is repeated for every entry, because the test depends on the length of the
        // list and not on what is in it.
        NewsList list(static_cast<std::size_t>(c.entries), std::make_shared<KRTGather>());
        EXPECT_EQ(screen->numberOfEachNewsData(list), c.loads);
        EXPECT_EQ(NewslistViewController::autoLoadMoreCount, c.countBefore + (c.loads ? 1 : 0));
    }
    // The device object is shared by the whole process, so the phone idiom is put back for the
    // tests that follow.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
}

TEST_F(NewsListsTest, ATriggerWhileADayIsOnItsWayWaitsForIt) {
    // Twelve items carrying both sports' labels keep both lists above the phone's limit of 10, so
    // the requests counted below come from the pulls and not from the automatic walk.
    serveDays({{"2026/12/13", items("今日", "", "篮球,足球", 12)}, {"2026/12/12", items("昨日", "", "篮球,足球", 12)}});
    show(2);
    ASSERT_TRUE(settle());
    site.hold(dayFilePath("2026/12/12"));
    news->pullLoadMoreEvent();
    news->pullLoadMoreEvent();
    news->pullRefreshEvent();  // ignored while a day is on its way
    // Waiting until the server has seen the request makes sure the other triggers really met a
    // load in progress before the answer is let go.
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count(dayFilePath("2026/12/12")) == 1; }));
    site.release(dayFilePath("2026/12/12"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.daysAsked(), (std::vector<std::string>{"2026/12/13", "2026/12/12"}));
    // 24 is today's 12 plus yesterday's 12; a second pull that was queued and not dropped would
    // have asked for another day.
    EXPECT_EQ(news->footballAlreadNews.size(), 24u);
    EXPECT_FALSE(news->isLoadingMore());
}

TEST_F(NewsListsTest, ARefreshAnsweredAfterMidnightStillReplacesTheLists) {
    // 23:59:59 on the 13th.
    fnd::manualClock()->setNow(fnd::ManualClock::kDefaultStart + 14 * 3600 - 1);
    serveDays({{"2026/12/13", items("十三日", "", "篮球,足球", 12)}});
    show(2);
    ASSERT_TRUE(settle());
    site.hold(dayFilePath("2026/12/13"));
    news->pullRefreshEvent();
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count(dayFilePath("2026/12/13")) == 2; }));
    // Two seconds move the clock to 00:00:01 on the 14th while the answer is held. The answer must
    // be judged by the request it belongs to: taken for an earlier day, it would be appended and
    // give 24 items.
    qvtest::advance(2);
    site.release(dayFilePath("2026/12/13"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(news->footballAlreadNews.size(), 12u) << "the day is not appended a second time";
    EXPECT_FALSE(news->isLoadingMore());
}

TEST_F(NewsListsTest, APullUpWhileARefreshIsOutWaitsForItsAnswer) {
    serveDays({{"2026/12/13", items("今日", "", "篮球,足球", 12)},
               {"2026/12/12", items("昨日", "", "篮球,足球", 12)},
               {"2026/12/11", items("前日", "", "篮球,足球", 12)}});
    show(2);
    ASSERT_TRUE(settle());
    site.hold(dayFilePath("2026/12/13"));
    // Yesterday's file is held too, so that a pull-up sent too early would show as an extra
    // request in the final list of days.
    site.hold(dayFilePath("2026/12/12"));
    news->pullRefreshEvent();
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count(dayFilePath("2026/12/13")) == 2; }));
    news->pullLoadMoreEvent();  // held back: the refresh's answer resets the days
    site.release(dayFilePath("2026/12/12"));
    site.release(dayFilePath("2026/12/13"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(news->footballAlreadNews.size(), 12u);
    // The pull-up that was held back must not have used up a day: this one asks for the 12th and
    // the next for the 11th, with no gap.
    news->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    const auto titles = titlesOf(news->footballAlreadNews);
    ASSERT_EQ(titles.size(), 24u);
    // rfind with position 0 tests for a prefix, so these two lines check that today's items come
    // first and yesterday's are appended after them.
    EXPECT_EQ(titles.front().rfind("今日", 0), 0u);
    EXPECT_EQ(titles.back().rfind("昨日", 0), 0u);
    news->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.daysAsked(), (std::vector<std::string>{"2026/12/13", "2026/12/13", "2026/12/12", "2026/12/11"}));
}

TEST_F(NewsListsTest, AChangeOfFollowedTeamsMakesALoadMoreOnItsWayStale) {
    serveDays({{"2026/12/13", items("今日", "", "篮球,足球", 12)}, {"2026/12/12", items("昨日", "", "篮球,足球", 12)}});
    show(2);
    ASSERT_TRUE(settle());
    site.hold(dayFilePath("2026/12/12"));
    news->pullLoadMoreEvent();
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count(dayFilePath("2026/12/12")) == 1; }));
    // Unlike a pull to refresh, a change of teams does not wait for the day on its way; it asks
    // for today at once, and the older request loses its right to change the lists.
    news->focusChange();
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count(dayFilePath("2026/12/13")) == 2; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return news->footballNews.size() == 12; }));
    site.release(dayFilePath("2026/12/12"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(titlesOf(news->footballAlreadNews).size(), 12u) << "yesterday's late answer is dropped";
    EXPECT_FALSE(news->isLoadingMore()) << "and a later pull-up works";
    news->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    // Reaching 24 means the 12th was asked for again: the dropped answer did not count as a loaded
    // day.
    EXPECT_EQ(news->footballAlreadNews.size(), 24u);
}

TEST_F(NewsListsTest, AStepBackIsOneCalendarDayAcrossADaylightSavingChange) {
    // The zone must be in force before the start time is parsed and stays so until the test ends.
    const qvtest::ScopedTimeZone newYork("America/New_York");
    // 23:30 on 2026-11-01 in New York, the day the clocks go back (25 hours long): 86400 s
    // earlier is still the 1st.
    const auto zone = fnd::TimeZone::system();
    const auto start = fnd::parseDate("2026-11-01 23:30:00", "yyyy-MM-dd HH:mm:ss", zone);
    ASSERT_TRUE(start);
    fnd::manualClock()->setNow(start->secondsSince1970());
    // No day file is served, so each request fails; the walk back has to go on after failures too.
    show(2);
    ASSERT_TRUE(settle());
    news->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    const auto days = site.daysAsked();
    // Automatic steps may ask for more days than the pull-up does, so the first three are checked
    // and not the total.
    ASSERT_GE(days.size(), 3u);
    EXPECT_EQ(days[0], "2026/11/01");
    EXPECT_EQ(days[1], "2026/10/31");
    EXPECT_EQ(days[2], "2026/10/30");
}

TEST_F(NewsListsTest, TheFollowedPageShowsItsStateAndItsFailures) {
    serveDays({{"2026/12/13", items("今日", "", "篮球,足球", 12)}});
    show(0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(news->newsType, 1);
    // No followed team: the chooser's invitation.
    EXPECT_TRUE(showsText("未关注球队"));
    EXPECT_TRUE(showsText("点我去关注你喜欢的球队"));

    // A timed-out answer on the followed page warns once and offers a new start.
    news->failedWithError(fnd::Error{"NSURLErrorDomain", -1001, "请求超时 The request timed out."});
    const auto alerts = ui::AlertView::shownAlerts();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "您的网络不给力");
    EXPECT_TRUE(showsText("请求超时"));
    EXPECT_TRUE(showsText("点我重新开始加载"));
    news->failedWithError(fnd::Error{"NSURLErrorDomain", 404, "not found"});
    EXPECT_TRUE(showsText("暂无数据"));
    EXPECT_EQ(ui::AlertView::shownAlerts().size(), alerts.size()) << "the single alert does not stack";
}

TEST_F(NewsListsTest, ASportPageWithoutItemsOffersARefreshAndAnswersWithItemsShowThem) {
    show(1);
    ASSERT_TRUE(settle());
    // The failures leave the page as it was; the next settle of the page shows its state.
    news->scrollEndUpdateTable();
    EXPECT_TRUE(showsText("暂无数据"));
    EXPECT_TRUE(showsText("点我刷新试试"));
    // The file appears after the first load has failed, so the empty state has to give way to rows
    // when the refresh succeeds.
    serveDays({{"2026/12/13", items("今日篮球", "", "篮球,足球", 12)}});
    news->pullRefreshEvent();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(showsText("暂无数据"));
    EXPECT_TRUE(showsText("今日篮球 1"));
    EXPECT_TRUE(showsText("点击加载更多数据 2026/12/13"));
}

}  // namespace
