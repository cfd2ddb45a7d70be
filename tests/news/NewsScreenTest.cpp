// The news tab screen: its first page, title segments, rows and their taps, pushes, statistics
// and search; the label bars; the top sliders and their ordering; the banners between the rows;
// and pictures of its pages by day and by night.

#include "tests/news/NewsTabFixture.h"

#include "app/AppDelegate.h"
#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "app/QVBannerTableViewCell.h"
#include "core/AppConfig.h"
#include "follow/KRTGather.h"
#include "match/QVDetailViewController.h"
#include "news/KRTSpecialViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeColorTable.h"
#include "platform/ui/theme/ThemeManager.h"
#include "schedule/RootViewController.h"
#include "ui/KRTLazyInfinitePagingView.h"
#include "ui/KRTSelectionLabelBar.h"
#include "web/SubWebViewController.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using fnd::Json;
using namespace newstest;

// The helpers are shared by the slider and banner suites below, which derive from this class and
// add an ad slot to the configuration before the screen is shown.
class NewsScreenTest : public NewsTabFixture {
protected:
    // A day with both sports, long enough to need no earlier day.
    void serveToday() {
        // Each sport gets 12 items, above the phone's limit of 10, so no automatic load disturbs
        // the counts. Basketball is split into two leagues of 6, which lets a label tap cut the
        // list in half.
        Json day = items("篮球", "nba", "篮球,星河联赛", 6);
        for (const auto& entry : items("东岸", "nba", "篮球,东岸联赛", 6)) day.push_back(entry);
        for (const auto& entry : items("足球", "zuqiu", "足球,银河超级联赛", 12)) day.push_back(entry);
        serveDays({{"2026/12/13", day}});
    }
    // An event is matched by its id alone, whatever else it carries, so this tells that it was
    // sent but not how often.
    static bool hasEvent(const std::string& id) {
        for (const auto& event : kit::Analytics::shared().events()) {
            if (event.eventId == id) return true;
        }
        return false;
    }
    std::shared_ptr<ui::ViewController> topScreen() const { return nav->viewControllers().back(); }
};

// A non-empty videoUrl is what makes the ad a video; the row heights below depend on it.
std::shared_ptr<KRTBannerContent> banner(const std::string& position, const std::string& name = "广告",
                                         const std::string& videoUrl = "") {
    auto ad = std::make_shared<KRTBannerContent>();
    ad->position = position;
    ad->content = name;
    ad->url = "http://web.qv.quorvex.test/activity/" + name + ".htm";
    ad->videoUrl = videoUrl;
    return ad;
}

// ---- The screen ----

TEST_F(NewsScreenTest, TheDefaultPageSettingChoosesTheFirstPage) {
    // The setting is not the page number: 0 opens the followed page in the middle, 1 opens
    // basketball, and any other value tried, negative ones included, falls to football.
    const std::pair<std::int32_t, int> cases[] = {{0, 1}, {1, 0}, {2, 2}, {7, 2}, {-1, 2}};
    for (const auto& [setting, page] : cases) EXPECT_EQ(NewslistViewController::firstPageOfSetting(setting), page) << setting;
    serveToday();
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(news->segmentedControl->selectedSegmentIndex(), 1);
    EXPECT_EQ(news->newsType, 1);
    // pullTableV has to follow the visible page, since it is the table that the pull actions work
    // on.
    EXPECT_EQ(news->pullTableV, news->tables[1]);
    EXPECT_TRUE(hasEvent("bar_news"));
    EXPECT_TRUE(hasEvent("news_focus"));
}

TEST_F(NewsScreenTest, ASegmentTapMovesThePagesAndTheSettleStartsTheSportsSlider) {
    serveToday();
    show(0);
    ASSERT_TRUE(settle());
    news->segmentedControl->setSelectedSegmentIndex(2);
    // Setting the segment from code does not move the pages, so the handler of a tap is called by
    // hand; the clock is then moved on so that the page change can come to rest.
    news->page();
    qvtest::advance(0.5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(news->newsType, 2);
    EXPECT_EQ(news->pullTableV, news->tables[2]);
    EXPECT_TRUE(hasEvent("news_zuqiu"));
    // The sports slider is loaded when its page settles, and exactly once: the tap and the settle
    // must not both ask.
    EXPECT_EQ(site.count("/json/news/zuqiu_top.htm"), 1u) << "the football top list had no slides";
    EXPECT_EQ(news->statisName(), "新闻列表-足球新闻-全部");
    // A swipe that crosses a page selects its segment without a tap.
    news->scrollPageEventIndex(0);
    EXPECT_EQ(news->segmentedControl->selectedSegmentIndex(), 0);
}

// Rows 1 to 3 are tapped, one for each way to a native screen: "topic" opens a special page, while
// "news" and an empty model both open the detail page.
TEST_F(NewsScreenTest, ARowTapMarksTheItemReadAndOpensItByItsModel) {
    Json day = Json::array({item("网页", "nba", "篮球", "web"), item("专题", "nba", "篮球", "topic"),
                            item("新闻", "nba", "篮球", "news"), item("没有类型", "nba", "篮球", "")});
    day[1]["url"] = "/json/topic/9.json";
    day[2]["url"] = "/news/2026-12-13/7.htm";
    // The padding brings the list above the automatic limit, so the four rows under test keep
    // their places.
    for (const auto& entry : items("更多", "nba", "篮球,足球", 12)) day.push_back(entry);
    serveDays({{"2026/12/13", day}});
    show(1);
    ASSERT_TRUE(settle());
    auto& table = *news->tables[0];
    // The delegate method is called directly, so the result does not depend on where the row lies
    // on the screen.
    news->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(1, 0));
    const auto topic = std::dynamic_pointer_cast<KRTSpecialViewController>(topScreen());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->url(), "/json/topic/9.json");
    EXPECT_TRUE(topic->barExit);
    EXPECT_TRUE(topic->hidesBottomBarWhenPushed());
    // Going back to the root without animation keeps the stack at one screen, so the next
    // topScreen() can only be what the next tap pushed.
    nav->popToRootViewControllerAnimated(false);
    for (const long row : {2L, 3L}) {
        news->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(row, 0));
        const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(topScreen());
        ASSERT_TRUE(detail) << row;
        // Row 3 was given no url of its own and opens the address that the item helper sets.
        EXPECT_EQ(detail->filename, row == 2 ? "/news/2026-12-13/7.htm" : "/news/2026-12-13/1.htm");
        nav->popToRootViewControllerAnimated(false);
    }
    for (const char* title : {"专题", "新闻", "没有类型"}) EXPECT_TRUE(RootViewController::newsItemIsRead(title)) << title;
    // A read mark stored under the bare title could collide with an unrelated setting of the same
    // name, so looking up the title itself must find nothing.
    EXPECT_FALSE(fnd::UserDefaults::standard().boolForKey("新闻")) << "marks live in their own names";
    // The list can be shorter than the table believes when a tap arrives, so an index past its end
    // has to be ignored.
    news->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(99, 0));
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "a row outside the list opens nothing";
}

TEST_F(NewsScreenTest, APushedPageNumberIsClampedAndWaitsForTheViewWhenNeeded) {
    // This screen has no view yet, so the number cannot be applied and is kept in _pageViewNo
    // until there are pages to move.
    auto waiting = ui::ViewController::create<NewslistViewController>();
    waiting->openAppointViewAtIndex(3);
    EXPECT_EQ(waiting->_pageViewNo, 3);
    EXPECT_EQ(waiting->appointedIndex(), 3);

    serveToday();
    show(1);
    ASSERT_TRUE(settle());
    // Pushed numbers start at 1 and segments at 0, so 2 gives segment 1. Values outside 1 to 3 go
    // to the nearest end: -4 gives 0 and 9 gives 2.
    const std::pair<std::int64_t, long> cases[] = {{-4, 0}, {1, 0}, {2, 1}, {3, 2}, {9, 2}};
    for (const auto& [number, segment] : cases) {
        news->openAppointViewAtIndex(number);
        EXPECT_EQ(news->segmentedControl->selectedSegmentIndex(), segment) << number;
        // With the view loaded the number is applied at once and must not stay behind, or it could
        // move the page again later.
        EXPECT_FALSE(news->_pageViewNo);
        ASSERT_TRUE(settle());
    }
}

TEST_F(NewsScreenTest, StatisticsNamesAndTheSearchAddress) {
    // The label is stored before the screen is made, which is how it becomes the selected one
    // without a tap.
    fnd::UserDefaults::standard().setString("CBA", NewslistViewController::kBasketballLabelKey);
    serveToday();
    show(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(news->statisticsName(), "新闻列表-NBA新闻-CBA");
    // The name is read from the selected segment, so it changes here although page() is not
    // called. The followed page has no label bar and therefore no third part.
    news->segmentedControl->setSelectedSegmentIndex(1);
    EXPECT_EQ(news->statisticsName(), "新闻列表-关注新闻");
    news->segmentedControl->setSelectedSegmentIndex(2);
    EXPECT_EQ(news->statisticsName(), "新闻列表-足球新闻-全部");
    EXPECT_EQ(NewslistViewController::siteSearchAddress(),
              "http://search.qv.quorvex.test/cse/search?entry=1&s=4521907736158207412&nsid=");
    news->searchEvent();
    EXPECT_TRUE(std::dynamic_pointer_cast<SubWebViewController>(topScreen()));
    EXPECT_TRUE(hasEvent("news_search"));
}

// ---- Labels ----

TEST_F(NewsScreenTest, ALabelTapStoresTheLabelNarrowsThePageAndIsKeptForTheNextScreen) {
    serveToday();
    show(1);
    ASSERT_TRUE(settle());
    const auto& bar = news->nbaSelectionLabelBar();
    // The expected order matters: a tap reports an index, and that index is looked up in this same
    // list.
    ASSERT_EQ(news->showNewsLabelsSelectionBar(*bar),
              (std::vector<std::string>{"全部", "NBA", "CBA", "勇士", "火箭"}));
    const auto view = news->selectionLabelBarCellForItemAtIndex(*bar, 0);
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto* label = dynamic_cast<const ui::Label*>(view->subviews().front().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "全部");
    EXPECT_EQ(label->textColor(), gfx::Color::rgb255(103, 178, 250)) << "the selected label";
    EXPECT_EQ(view->frame().size.height, 25);
    // The cell at index 1 is the counterpart of the one above: not selected, so its text is gray.
    const auto other = news->selectionLabelBarCellForItemAtIndex(*bar, 1);
    EXPECT_EQ(dynamic_cast<const ui::Label*>(other->subviews().front().get())->textColor(), gfx::Color::lightGray());

    // The configuration offers the sample's leagues.
    AppConfig::sharedManager().news = {{"sections", {{"basketball", {{"show", {"全部", "星河联赛"}}, {"hide", {"东岸联赛"}}}},
                                                      {"football", {{"show", {"全部"}}}}}}};
    // The banner of the first page is marked as closed beforehand, so the check after the tap can
    // tell a reset from a value that was false all along.
    news->dictBannerIsClosed["0"] = true;
    // A real tap both moves the selection and calls the delegate; the test has to do the two steps
    // itself, the selection first.
    bar->setSelectedIndex(2);
    news->selectionLabelBarDidClickedButtonAtIndex(*bar, 2);
    // Index 2 is "东岸联赛": the bar lists the "show" labels first, here 0 and 1, and then the "hide"
    // ones, which can still be chosen.
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey(NewslistViewController::kBasketballLabelKey), "东岸联赛");
    EXPECT_FALSE(news->dictBannerIsClosed["0"]) << "the page's banner opens again";
    EXPECT_EQ(news->statisName(), "新闻列表-NBA新闻-东岸联赛");
    ASSERT_TRUE(settle());
    // Half of the twelve basketball items carry this league's label, and the first of them is now
    // the top row.
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).size(), 6u);
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).front(), "东岸 1");

    // Nothing but the stored default links the two screens, so this proves that the choice
    // outlives the first one.
    auto next = ui::ViewController::create<NewslistViewController>();
    EXPECT_EQ(next->nbaSelectionLabelBar()->selectedIndex(), 2) << "a new screen opens on the stored label";
}

// ---- Top sliders ----

class NewsSliderTest : public NewsScreenTest {
protected:
    // The slot and the files have to be in place before show(), because the first load of the page
    // asks for both the headlines and the banner.
    void SetUp() override {
        NewsScreenTest::SetUp();
        auto slot = std::make_shared<KRTBannerItem>();
        slot->enable = true;
        slot->url = "http://ad.qv.quorvex.test/list/nba-focus.htm";
        AppConfig::sharedManager().bannerNBAFocusImage = slot;
        Json top = {{"toplist", Json::array()}};
        // Seven headlines are served and five are expected to show. Each has a long and a short
        // title, so the captions reveal which one is used.
        for (int i = 1; i <= 7; ++i) {
            top["toplist"].push_back({{"url", "/news/2026-12-13/" + std::to_string(i) + ".htm"},
                                      {"lable", "篮球"},
                                      {"thumbnail", "http://img.qvcdn.quorvex.test/news/top-" + std::to_string(i) + "_thumb.jpg"},
                                      {"title", "长标题" + std::to_string(i)},
                                      {"shortTitle", "短标题" + std::to_string(i)}});
        }
        site.setFile("/json/news/nba_top.htm", top.dump());
        // The second banner has an empty url and must not become a slide; otherwise the captions
        // would have seven entries instead of six.
        site.setFile("/list/nba-focus.htm",
                     Json::array({{{"url", "http://web.qv.quorvex.test/a.htm"}, {"content", "幻灯广告"}, {"position", "0"}},
                                  {{"url", ""}, {"content", "没有链接"}, {"position", "1"}}})
                         .dump());
        serveToday();
    }
    void TearDown() override {
        // The configuration is shared between tests, so a slot left behind would make later ones
        // ask for this banner.
        AppConfig::sharedManager().bannerNBAFocusImage.reset();
        NewsScreenTest::TearDown();
    }
    std::vector<std::string> captions() {
        std::vector<std::string> shown;
        // The captions are read through the data source methods, as the paging view reads them, so
        // page count and titles are checked together.
        const long pages = news->numberOfPageInKRTLazyInfinitePagingView(*news->nbaPagingView);
        for (long page = 0; page < pages; ++page) {
            shown.push_back(news->KRTLazyInfinitePagingViewTitleInPage(*news->nbaPagingView, page));
        }
        return shown;
    }
};

TEST_F(NewsSliderTest, FiveHeadlinesByTheirShortTitlesWithTheSlotsBannerMergedAfterThem) {
    show(1);
    ASSERT_TRUE(settle());
    // Position "0" puts the ad in front and moves the headlines along by one; none of the five is
    // lost.
    EXPECT_EQ(captions(), (std::vector<std::string>{"幻灯广告", "短标题1", "短标题2", "短标题3", "短标题4", "短标题5"}));
    EXPECT_TRUE(news->KRTLazyInfinitePagingViewShouldShowBanner(*news->nbaPagingView, 0));
    EXPECT_FALSE(news->KRTLazyInfinitePagingViewShouldShowBanner(*news->nbaPagingView, 1));
    // Index 1 is the first headline, since the ad holds index 0. Its thumbnail was served as
    // top-1_thumb.jpg and has lost "_thumb", so the slide loads the larger picture.
    const auto& headline = std::get<Json>((*news->nbaTopList)[1]);
    EXPECT_EQ(headline["thumbnail"], "http://img.qvcdn.quorvex.test/news/top-1.jpg");
    // Slides and image views are matched by index, so inserting an ad must add a view at the same
    // place.
    EXPECT_EQ(news->nbaImageViews.size(), news->nbaTopList->size());
    // On mobile data with pictures off, every slide keeps the placeholder.
    setOnWiFi(false);
    // The switch is changed after the headlines have loaded, and the pictures are asked for when a
    // page's view is made; that is why the request count can still be zero at the end.
    SettingValues::shared().showImg = 0;
    for (long page = 0; page < 6; ++page) {
        const auto view = news->KRTLazyInfinitePagingViewViewInPage(*news->nbaPagingView, page);
        ASSERT_TRUE(view);
        EXPECT_FALSE(std::static_pointer_cast<ui::ImageView>(view)->image().isNull());
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/news/top-1.jpg"), 0u);
}

TEST_F(NewsSliderTest, ABannerAnsweredBeforeTheHeadlinesWaitsForThemAndALongAbsenceTakesNoSignalAway) {
    show(1);
    ASSERT_TRUE(settle());
    // The headlines are late; meanwhile the app comes back after a long absence.
    site.hold("/json/news/nba_top.htm");
    // Both addresses were already asked when the screen was shown, so later waits compare with
    // these counts and not with zero.
    const auto bannersBefore = site.count("/list/nba-focus.htm");
    const auto headlinesBefore = site.count("/json/news/nba_top.htm");
    // A return after a long absence starts headlines and banner afresh. With the headlines held,
    // the order of the two answers is fixed: the banner comes first.
    fnd::NotificationCenter::defaultCenter().post(AppDelegate::kEnterBackGroundLongTime);
    const auto& slot = AppConfig::sharedManager().bannerNBAFocusImage;
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return site.count("/list/nba-focus.htm") > bannersBefore && !slot->content.empty(); }));
    // The headline request must have reached the server before the release, so that the late
    // answer belongs to the return and not to the first load.
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count("/json/news/nba_top.htm") > headlinesBefore; }));
    site.release("/json/news/nba_top.htm");
    ASSERT_TRUE(settle());
    EXPECT_EQ(captions().front(), "幻灯广告") << "the banner went into the new headlines";
    // Six again means that the early banner was merged once: neither lost with the old slides nor
    // added twice.
    EXPECT_EQ(captions().size(), 6u);
}

TEST_F(NewsSliderTest, ADisabledSlotAsksForNoBanner) {
    // The slot keeps its address and loses its permission, so the missing request is due to the
    // flag alone.
    AppConfig::sharedManager().bannerNBAFocusImage->enable = false;
    show(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/list/nba-focus.htm"), 0u);
    EXPECT_EQ(captions().size(), 5u);
}

// The merge is a static function on plain lists, so no screen or server is needed. A position
// outside the slides, such as 9 or -1, appends the ad at the end. Positions count in the list as
// it then stands: with "1" and "3", A makes h0 A h1 h2, and B then goes in before h2.
TEST(NewsSliderMergeTest, BannersReplaceBannersButNeverHeadlines) {
    struct Case {
        std::vector<std::string> positions;
        std::vector<std::string> slides;
    } cases[] = {
        {{"0"}, {"A", "h0", "h1", "h2", "h3", "h4"}},
        {{"9"}, {"h0", "h1", "h2", "h3", "h4", "A"}},
        {{"-1"}, {"h0", "h1", "h2", "h3", "h4", "A"}},
        {{"2", "2"}, {"h0", "h1", "B", "h2", "h3", "h4"}},
        {{"1", "3"}, {"h0", "A", "h1", "B", "h2", "h3", "h4"}},
    };
    for (const auto& c : cases) {
        TopList slides;
        // The views may be empty pointers here; what counts is that their number keeps up with the
        // slides.
        std::vector<std::shared_ptr<ui::ImageView>> views(5);
        for (int i = 0; i < 5; ++i) slides.emplace_back(Json{{"title", "h" + std::to_string(i)}});
        std::vector<KRTBannerContent> banners;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            KRTBannerContent ad;
            ad.position = c.positions[i];
            // The ads are named by their order, which shows in the case of "2" twice that the
            // later banner replaced the earlier one and left all headlines in place.
            ad.content = i == 0 ? "A" : "B";
            banners.push_back(ad);
        }
        NewslistViewController::mergeTopBanners(slides, views, banners);
        std::vector<std::string> shown;
        for (const auto& slide : slides) {
            // A slide is either an ad or a headline's JSON, so the type held decides where its
            // name is read from.
            if (const auto* ad = std::get_if<std::shared_ptr<KRTBannerContent>>(&slide)) shown.push_back((*ad)->content);
            else shown.push_back(std::get<Json>(slide)["title"].get<std::string>());
        }
        EXPECT_EQ(shown, c.slides) << c.positions.front();
        EXPECT_EQ(views.size(), slides.size());
    }
}

// ---- Banners between the rows ----

TEST(NewsListBannerTest, BannersTakeRowsInsideTheListAndReplaceEachOther) {
    struct Case {
        int rows;
        std::vector<std::string> positions;
        std::vector<std::string> shown;
    } cases[] = {
        {4, {"3", "5"}, {"n0", "n1", "n2", "A", "n3"}},
        {4, {"0"}, {"A", "n0", "n1", "n2", "n3"}},
        {4, {"4"}, {"n0", "n1", "n2", "n3"}},
        {4, {"-2"}, {"n0", "n1", "n2", "n3"}},
        {4, {"1", "2"}, {"n0", "A", "B", "n1", "n2", "n3"}},
    };
    for (const auto& c : cases) {
        NewsList list;
        for (int i = 0; i < c.rows; ++i) {
            auto gather = std::make_shared<KRTGather>();
            gather->title = "n" + std::to_string(i);
            list.emplace_back(gather);
        }
        std::vector<KRTBannerContent> banners;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            KRTBannerContent ad;
            ad.position = c.positions[i];
            banners.push_back(ad);
        }
        // Positions apply to the list with the earlier banners already in it: "1" gives n0 A n1,
        // and "2" then puts B right after A.
        NewslistViewController::insertBanerList(banners, list);
        // Inserting the same slot again replaces the banners in place.
        NewslistViewController::insertBanerList(banners, list);
        auto titles = titlesOf(list);
        char name = 'A';
        for (auto& title : titles) {
            // titlesOf gives every ad the same text, so letters are handed out from top to bottom.
            // The comparison therefore checks which rows hold ads, not which ad is where.
            if (title == "[ad]") title = std::string(1, name++);
        }
        EXPECT_EQ(titles, c.shown) << c.positions.front();
    }
}

class NewsBannerTest : public NewsScreenTest {
protected:
    void SetUp() override {
        NewsScreenTest::SetUp();
        auto slot = std::make_shared<KRTBannerItem>();
        slot->enable = true;
        slot->url = "http://ad.qv.quorvex.test/list/nba-list.htm";
        // This slot belongs to the basketball list, so the football page has to stay untouched by
        // what the tests do with it.
        AppConfig::sharedManager().bannerNbaNewsList = slot;
        site.setFile("/list/nba-list.htm",
                     Json::array({{{"url", "http://web.qv.quorvex.test/a.htm"}, {"content", "列表广告"}, {"position", "1"}}})
                         .dump());
        serveToday();
    }
    void TearDown() override {
        AppConfig::sharedManager().bannerNbaNewsList.reset();
        AppConfig::sharedManager().bannerFocusNewsList.reset();
        NewsScreenTest::TearDown();
    }
};

TEST_F(NewsBannerTest, ClosingABannerRemovesThatBannerUntilTheNextRefreshOfThePage) {
    show(1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(titlesOf(news->basketballAlreadNews)[1], "[ad]");
    // The number of requests so far is the base line: it must stand still while the banner is
    // closed and grow after the refresh.
    const auto asked = site.count("/list/nba-list.htm");
    // The banner object is kept and not its row number, because the row is about to move.
    const auto shown = bannerOfEntry(news->basketballAlreadNews[1]);
    // The list changed under the row: the close takes the banner, not the row's new entry.
    news->basketballAlreadNews.insert(news->basketballAlreadNews.begin(), std::make_shared<KRTGather>());
    news->deleteBannerForCurrentAtIndexPath(shown);
    // Twelve news items and the one inserted above remain; the banner itself is gone.
    EXPECT_EQ(titlesOf(news->basketballAlreadNews).size(), 13u);
    for (const auto& title : titlesOf(news->basketballAlreadNews)) EXPECT_NE(title, "[ad]");
    // Closing also empties the slot's content, otherwise the next merge would put the same banner
    // back without a request.
    EXPECT_TRUE(AppConfig::sharedManager().bannerNbaNewsList->content.empty());
    EXPECT_FALSE(news->bannerUrlWith(0)) << "no request while closed";
    // A page coming to rest is a moment when a banner may be asked for, so it must respect the
    // closed mark.
    news->scrollEndUpdateTable();
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/list/nba-list.htm"), asked);

    // The refresh clears the closed mark of this page, which makes the banner address available
    // again and leads to a new request.
    news->tableViewDidRefreshAction();
    ASSERT_TRUE(settle());
    EXPECT_GT(site.count("/list/nba-list.htm"), asked);
    EXPECT_EQ(titlesOf(news->basketballAlreadNews)[1], "[ad]") << "the refresh brought it back";
    EXPECT_FALSE(news->dictBannerIsClosed["2"]) << "the football page was not affected";
}

TEST_F(NewsBannerTest, ADisabledSlotNeverAsksAndBannerRowsHaveTheirHeights) {
    AppConfig::sharedManager().bannerNbaNewsList->enable = false;
    show(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(site.count("/list/nba-list.htm"), 0u);
    EXPECT_FALSE(news->bannerUrlWith(0));
    // Page 5 does not exist; an index out of range gives no address instead of reading past the
    // pages.
    EXPECT_FALSE(news->bannerUrlWith(5));

    auto& table = *news->tables[0];
    auto video = banner("0", "视频", "http://v.quorvex.test/a.mp4");
    auto small = banner("0", "小图");
    auto wide = banner("0", "通栏");
    wide->type = "banner_img";
    wide->ratio = "20:3";
    // The list is replaced by hand to put one row of each kind side by side, so the heights are
    // tested without any load.
    news->basketballAlreadNews = {video, small, wide, std::make_shared<KRTGather>()};
    // A video ad is taller at 160, an ad with a small picture is as high as a news row at 94, and
    // a "banner_img" takes the height its own cell works out from the ratio and the table.
    const double expected[] = {160, 94, QVBannerTableViewCell::heightForBanner(*wide, table), 94};
    for (long row = 0; row < 4; ++row) {
        EXPECT_EQ(news->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(row, 0)), expected[row]) << row;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<QVBannerTableViewCell>(
        news->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(2, 0))));
}

// ---- Pictures ----

TEST_F(NewsScreenTest, PicturesOfThePagesByDayAndByNight) {
    serveToday();
    show(1);
    ASSERT_TRUE(settle());
    const auto folder = qvtest::appHome() / "pictures";
    // The folder is made first, since the files are written directly into it.
    std::filesystem::create_directories(folder);
    for (const char* theme : {ui::kThemeNormal, ui::kThemeNight}) {
        ui::ThemeManager::sharedManager().setCurrentTheme(theme);
        for (const long segment : {0L, 1L, 2L}) {
            news->segmentedControl->setSelectedSegmentIndex(segment);
            news->page();
            qvtest::advance(0.5);
            ASSERT_TRUE(settle());
            // Layout is finished before drawing, so the picture shows the final frames of the page
            // just chosen.
            window->layoutIfNeeded();
            const auto path = folder / (std::string(theme) + "-" + std::to_string(segment) + ".png");
            ASSERT_TRUE(ui::renderToPNG(*window, path));
            // The size is a rough guard against an empty or broken file and says nothing about
            // what was drawn.
            EXPECT_GT(std::filesystem::file_size(path), 1000u);
            // The followed page, drawn without followed teams, says so.
            if (segment == 1) EXPECT_TRUE(showsText("未关注球队")) << theme;
        }
    }
    // The theme manager is shared, so the day theme is restored for the tests that come after.
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNormal);
}

}  // namespace
