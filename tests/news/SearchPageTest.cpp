// The on-device search against the loopback server: the keyword's matching, the day pairs
// loaded back from today, per-day results and the automatic loading of up to seven days.

#include "tests/news/NewsTabFixture.h"

#include "match/QVDetailViewController.h"
#include "news/DDList.h"
#include "news/SearchViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewCell.h"
#include "schedule/RootViewController.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace newstest;

// An empty time leaves the "updatetime" key out altogether instead of storing an empty string,
// which gives the sorting test its item without a time. The url is built from the title, so a test
// that opens a row can predict the detail page's filename.
Json searchItem(const std::string& title, const std::string& label, const std::string& time) {
    Json item = {{"title", title}, {"label", label}, {"url", "/news/2026-12-13/" + title + ".htm"}};
    if (!time.empty()) item["updatetime"] = time;
    return item;
}

// Gives the JSON shape of one served day file: the date, a heading and the items of that day.
Json dayEntry(const std::string& day, Json items) {
    return {{"date", day}, {"date_str", day + " 标题"}, {"video_arr", std::move(items)}};
}

class SearchPageTest : public NewsTabFixture {
protected:
    // The view type is set before the push, so the page already knows its channel when its view
    // comes up: 2 makes it ask for news day files, 0 for video ones. The run loop is drained
    // before the layout pass so that work queued by the push is done when the test gets the page.
    std::shared_ptr<SearchViewController> openSearch(std::int64_t viewType = 2) {
        show(1);
        auto page = ui::ViewController::create<SearchViewController>();
        page->setViewType(viewType);
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    // rfind with position 0 can match only at the start of the path, so this is a prefix test. It
    // counts requests, not distinct days: a day fetched twice counts twice, which lets an exact
    // count also rule out repeated loading.
    std::size_t daysAskedOf(const std::string& sport, const std::string& channel = "news") const {
        std::size_t n = 0;
        for (const auto& request : site.server.requests()) {
            if (request.path.rfind("/json/" + channel + "/" + sport + "/", 0) == 0) ++n;
        }
        return n;
    }
    // One section holds one day, newest first, so section 0 is today. Titles come back in display
    // order, and the tests therefore check sorting as well as filtering.
    static std::vector<std::string> titlesOfSection(const SearchViewController& page, std::size_t section) {
        std::vector<std::string> titles;
        for (const auto& item : page.dataShowArr[section]["video_arr"]) titles.push_back(item["title"]);
        return titles;
    }
};

TEST(SearchKeywordTest, KeywordsMatchAnywhereIgnoringCaseOrLiterally) {
    struct Case {
        std::string keyword, text;
        bool matches;
    };
    // A keyword that is a valid pattern acts as one: "." matches any character but needs at least
    // one, so the empty text fails. "a(b", "[" and a lone backslash are not valid patterns and
    // must be found literally. The last row repeats a group that itself repeats, against a long
    // run of "a" with no "b" after it; a backtracking matcher would try exponentially many splits,
    // so the call has to come back with false without that search.
    const std::vector<Case> cases = {
        {"abc", "xxABCyy", true},   {"ABC", "abc", true},    {".", "任意", true},       {".", "", false},
        {"飞鲨", "海城飞鲨", true},  {"a(b", "xa(by", true},  {"a(b", "ab", false},      {"[", "a[b", true},
        {"\\", "a\\b", true},       {"x", "abc", false},     {"(a+)+b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchViewController::keywordMatcher(c.keyword)(c.text), c.matches) << c.keyword << " in " << c.text;
    }
}

// Without a usable object, the date is taken from the last part of the URL path:
// "2026-12-13.htm?key=1" gives "2026-12-13", while the short name "x.htm" is kept whole. An array
// counts as a failure just like no value. An object passes through unchanged, whatever the URL
// says.
TEST(SearchKeywordTest, AFailedDayBecomesAnEntryOfItsDate) {
    EXPECT_EQ(SearchViewController::dealRequestData(std::nullopt, "http://www.qv.quorvex.test/json/news/nba/2026-12-13.htm?key=1"),
              (Json{{"date", "2026-12-13"}}));
    EXPECT_EQ(SearchViewController::dealRequestData(Json::array(), "http://h/json/news/nba/x.htm"), (Json{{"date", "x.htm"}}));
    EXPECT_EQ(SearchViewController::dealRequestData(Json{{"date", "d"}}, "u"), (Json{{"date", "d"}}));
}

TEST_F(SearchPageTest, ASearchLoadsTodayMixesBothSportsByTimeAndListsTheLabelSuggestions) {
    // The groups are flattened in order, and the "|" and "其他" entries must not turn up among the
    // suggestions.
    site.setFile("/json/label/", Json::array({{{"list", {"星河联赛", "|", "Star"}}}, {{"list", {"其他", "STAR2"}}}}).dump());
    // Two of these three items carry the keyword in their label; "无关" has it in neither title nor
    // label and must drop out. With the eleven football items below, that makes 13 results.
    Json nba = Json::array({searchItem("篮球 早", "星河", "2026-12-13 08:00:00"), searchItem("无关", "别的", "2026-12-13 12:00:00"),
                            searchItem("篮球 无时间", "星河", "")});
    Json football = Json::array({searchItem("足球 晚", "星河", "2026-12-13 20:00:00")});
    football[0].erase("label");
    // This item has its label under "lable", the others under "label". It is expected among the
    // results, so the search has to read both keys.
    football[0]["lable"] = "星河";
    for (int i = 0; i < 10; ++i) football.push_back(searchItem("足球 " + std::to_string(i), "星河", "2026-12-13 10:00:00"));
    site.setFile("/json/news/nba/2026-12-13.htm", dayEntry("2026-12-13", nba).dump());
    site.setFile("/json/news/zuqiu/2026-12-13.htm", dayEntry("2026-12-13", football).dump());
    const auto page = openSearch();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->title(), "直播频道搜索");
    EXPECT_EQ(page->allLabels, (std::vector<std::string>{"星河联赛", "Star", "STAR2"}));
    page->searchBarTextDidChange(*page->searchBar, "star");
    EXPECT_EQ(page->ddList->resultList, (std::vector<std::string>{"Star", "STAR2"}));
    page->searchBarTextDidChange(*page->searchBar, "");

    // The click handler takes the keyword from the bar's text, so the text must be set first.
    page->searchBar->setText("星河");
    page->searchBarSearchButtonClicked(*page->searchBar);
    ASSERT_TRUE(settle());
    ASSERT_EQ(page->dataShowArr.size(), 1u) << "13 results need no earlier day";
    const auto titles = titlesOfSection(*page, 0);
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles.front(), "足球 晚");
    // Newest first: 20:00, then the ten items of 10:00, then 08:00 at index 11 and the item
    // without a time at index 12.
    EXPECT_EQ(titles[titles.size() - 2], "篮球 早");
    EXPECT_EQ(titles.back(), "篮球 无时间") << "an item without a time goes last";
    EXPECT_EQ(daysAskedOf("nba"), 1u);

    auto& table = *page->pullTableV;
    // Row 0 of section 0 is the 20:00 item. Selecting it pushes the detail page with the item's
    // url and marks its title as read.
    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(nav->viewControllers().back());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filename, "/news/2026-12-13/足球 晚.htm");
    EXPECT_TRUE(RootViewController::newsItemIsRead("足球 晚"));
    // The detail page has to be popped so that the search page is on top again for the picture.
    // The PNG is only written, not compared with anything.
    nav->popViewControllerAnimated(false);
    page->searchBar->setText("星");
    page->searchBarTextDidChange(*page->searchBar, "星");
    window->layoutIfNeeded();
    ui::renderToPNG(*window, qvtest::appHome() / "news-search.png");
}

// A video of the video tab's day files: labels under "lable", its upload and update times.
Json videoItem(const std::string& title, const std::string& path, const std::string& time) {
    return {{"title", title}, {"url", path}, {"createtime", time}, {"updatetime", time},
            {"lable", "篮球,星河联赛,海城飞鲨"}, {"pinglun", "video" + path}, {"position", "首页推荐"}, {"porder", "1"}};
}

// The keyword "星河" stands in neither basketball title, only in the comma-separated labels, so both
// hits come from "lable".
TEST_F(SearchPageTest, TheVideoChannelSearchesTheVideoTabsDayFiles) {
    site.setFile("/json/video/nba/2026-12-13.htm",
                 dayEntry("2026-12-13", Json::array({videoItem("飞鲨十佳球", "/nba/20261213/301.htm", "2026-12-13 09:00:00"),
                                                     videoItem("雪豹训练", "/nba/20261213/302.htm", "2026-12-13 11:00:00")}))
                     .dump());
    Json football = Json::array({videoItem("流星集锦", "/zuqiu/20261213/401.htm", "2026-12-13 10:00:00")});
    // "银河超级联赛" does not contain "星河", so the first search finds two results in all, and the second
    // one, for "银河", finds just this item.
    football[0]["lable"] = "足球,银河超级联赛";
    site.setFile("/json/video/zuqiu/2026-12-13.htm", dayEntry("2026-12-13", football).dump());
    site.setFile("/json/video/zuqiu/2026-12-12.htm", "<html>正在更新</html>");
    const auto page = openSearch(0);
    EXPECT_EQ(page->title(), "视频频道搜索");
    page->searchBar->setText("星河");
    page->searchBarSearchButtonClicked(*page->searchBar);
    ASSERT_TRUE(settle());
    // Two results are too few to stop at today, so loading goes back day by day until seven days
    // are in, with one request per sport and day.
    EXPECT_EQ(daysAskedOf("nba", "video"), 7u);
    EXPECT_EQ(daysAskedOf("zuqiu", "video"), 7u);
    EXPECT_EQ(daysAskedOf("nba") + daysAskedOf("zuqiu"), 0u) << "no news day file";
    ASSERT_EQ(page->dataShowArr.size(), 7u) << "two results call for earlier days";
    EXPECT_TRUE(treeHasText(*page->pullTableV, "上拉可加载更多"));
    EXPECT_EQ(titlesOfSection(*page, 0), (std::vector<std::string>{"雪豹训练", "飞鲨十佳球"}));
    // Index 1 is yesterday. The unreadable file still fills its place with an entry holding only
    // the date, so later days keep their index.
    EXPECT_EQ(page->listZuqiu[1], (Json{{"date", "2026-12-12"}})) << "a day file that is no JSON";
    page->searchBar->setText("银河");
    page->searchBarSearchButtonClicked(*page->searchBar);
    // There is no settle() between the click and this check: a new keyword has to filter the days
    // already loaded at once, without waiting for the server.
    EXPECT_EQ(titlesOfSection(*page, 0), (std::vector<std::string>{"流星集锦"}));

    page->tableViewDidSelectRowAtIndexPath(*page->pullTableV, ui::IndexPath::forRow(0, 0));
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(nav->viewControllers().back());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filename, "/zuqiu/20261213/401.htm");
    EXPECT_EQ(detail->viewCtrlType, QVDetailViewController::kVideo);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
}

TEST_F(SearchPageTest, NothingFoundLoadsSevenDaysAndAPullUpTheEighth) {
    // The only item on the server does not match the keyword, and basketball has no file for that
    // day. The merged entry at index 1 must carry the date all the same.
    site.setFile("/json/news/zuqiu/2026-12-12.htm", dayEntry("2026-12-12", Json::array({searchItem("足球", "足球", "")})).dump());
    const auto page = openSearch();
    page->searchBar->setText("没有的词");
    page->searchBarSearchButtonClicked(*page->searchBar);
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAskedOf("nba"), 7u);
    EXPECT_EQ(daysAskedOf("zuqiu"), 7u);
    ASSERT_EQ(page->dataShowArr.size(), 7u);
    EXPECT_EQ(page->dataShowArr[1]["date"], "2026-12-12") << "a missing basketball day keeps its date";
    EXPECT_TRUE(treeHasText(*page->pullTableV, "无相关的数据"));
    EXPECT_TRUE(treeHasText(*page->pullTableV, "上拉多加载几天试试"));
    // Automatic loading has stopped at seven days. One pull up adds exactly one more day, even
    // though there is still no match.
    page->pullTableViewDidTriggerLoadMore(*page->pullTableV);
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAskedOf("nba"), 8u);
    EXPECT_EQ(page->dataShowArr.size(), 8u);
}

TEST_F(SearchPageTest, APullWhileADayLoadsIsIgnoredAndTheSportsStayPaired) {
    site.setFile("/json/news/nba/2026-12-13.htm", dayEntry("2026-12-13", Json::array()).dump());
    // Holding today's basketball file keeps the first load unfinished, so the next two pulls
    // surely arrive while it is running.
    site.hold("/json/news/nba/2026-12-13.htm");
    const auto page = openSearch();
    page->searchBar->setText("词");
    page->pullTableViewDidTriggerRefresh(*page->pullTableV);
    page->pullTableViewDidTriggerLoadMore(*page->pullTableV);
    page->pullTableViewDidTriggerRefresh(*page->pullTableV);
    EXPECT_TRUE(page->isLoadingDays);
    site.release("/json/news/nba/2026-12-13.htm");
    ASSERT_TRUE(settle());
    // Entries of the two lists belong together by index, one per day. A pull that got through
    // during loading could make one list longer than the other and pair different dates.
    EXPECT_EQ(page->listNBA.size(), page->listZuqiu.size());
    // A second refresh that was not ignored would ask for today's file again and make this 2.
    EXPECT_EQ(site.count("/json/news/nba/2026-12-13.htm"), 1u);
}

TEST_F(SearchPageTest, TheDropDownOpensWhileTypingAndClosesOnSearch) {
    const auto page = openSearch();
    page->searchBarTextDidChange(*page->searchBar, "星");
    qvtest::advance(0.05);
    // The second letter comes 0.05 seconds after the first, and the list must still end at its
    // full height of 150.
    page->searchBarTextDidChange(*page->searchBar, "星河");
    qvtest::advance(0.5);
    EXPECT_EQ(page->ddList->view()->frame(), (gfx::Rect{20, 44, 265, 150}));
    page->searchBar->setText("星河");
    page->searchBarSearchButtonClicked(*page->searchBar);
    qvtest::advance(0.5);
    EXPECT_EQ(page->ddList->view()->frame().size.height, 0);
    auto grown = page->view()->frame();
    grown.size.height += 49;
    // The new frame forces another layout of the page, which must not give the closed list its
    // height back.
    page->view()->setFrame(grown);
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->ddList->view()->frame().size.height, 0) << "a taller page leaves the closed list closed";
    // The search above also started loading days; they are left to finish before the test ends.
    ASSERT_TRUE(settle());
}

// The pull must end without a request and without leaving the loading flag set, since pulls are
// ignored while days load.
TEST_F(SearchPageTest, AnEmptyKeywordLoadsNothing) {
    const auto page = openSearch();
    page->searchBar->setText("");
    page->pullTableViewDidTriggerRefresh(*page->pullTableV);
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAskedOf("nba"), 0u);
    EXPECT_FALSE(page->isLoadingDays);
}

}  // namespace
