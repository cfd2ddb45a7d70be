#include "tests/schedule/HomeScreenTestSupport.h"

#include "app/KRTBannerContent.h"
#include "match/QVDetailViewController.h"
#include "news/HeadLinesInfo.h"
#include "news/SearchViewController.h"
#include "platform/foundation/Json.h"
#include "platform/kits/Analytics.h"
#include "schedule/HeadCell.h"
#include "schedule/HeadElement.h"
#include "schedule/HomeScheduleLists.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// A headline element of three items, the second one hidden.
std::shared_ptr<HeadElement> threeItemElement(bool shown) {
    return BaseObject::create<HeadElement>(Json{
        {"is_show", shown},
        {"title", "焦点战报"},
        {"list", Json::array({{{"title", "北城 102-99 南港"}, {"model", "over"}, {"type", "basketball"},
                               {"url", "/nba/2026/12-13/0007.htm"}, {"luxiang", "/luxiang/7.htm"}},
                              {{"title", "隐藏的一条"}, {"is_show", false}},
                              {{"title", "东岭签下新门将"}, {"model", "news"}, {"type", "football"},
                               {"url", "/news/2026-12-13/0008.htm"}}})}});
}

std::shared_ptr<LiveAllObj> oneMatchDay() {
    auto entry = BaseObject::create<MatchLinkInfo>(scheduletest::scheduleMatch(1, "甲级 红星-蓝河", "足球"));
    entry->portraitHeight = entry->landscapeHeight = 80;
    return LiveAllObj::initContentWithDate("2026-12-13", "12月13日 星期日", {entry});
}

class HomeHeadElementTest : public scheduletest::HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        site.setFile("/json/quorvex/saishi.htm", "[]");
        show(4);
        ASSERT_TRUE(waitForQuietLists());
    }
    // The inside page the last tap pushed, taken off the stack again.
    std::shared_ptr<QVDetailViewController> takeOpenedPage() {
        if (nav->viewControllers().size() != 2) return nullptr;
        auto page = std::dynamic_pointer_cast<QVDetailViewController>(nav->viewControllers().back());
        nav->popToRootViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
        return page;
    }
};

TEST_F(HomeHeadElementTest, AHeadlineElementIsASectionOfItsOwnOnTheImportantPage) {
    auto& table = *root->pullTablev;
    const auto shown = threeItemElement(true);
    const auto hidden = threeItemElement(false);
    root->listImportance = {shown, oneMatchDay()};
    root->listFocus = {shown, oneMatchDay()};
    root->listALl = {shown, oneMatchDay()};
    struct Case {
        std::int64_t page;
        std::shared_ptr<HeadElement> element;
        long rows;
        double header;
        double rowHeight;
    } cases[] = {
        // The important page lists the items of a shown element; its header counts the shown ones.
        {3, shown, 3, 25, 55},
        {3, hidden, 0, 0, 0},
        // The followed page lists none of them, yet counts them all for its header and heights.
        {2, shown, 0, 25, 55},
        {2, hidden, 0, 25, 55},
        // The all page neither lists nor counts them.
        {4, shown, 0, 0, 55},
        {4, hidden, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page * 10 + c.element->headShow);
        root->currentShow = c.page;
        auto* list = const_cast<LiveDayList*>(root->currentShowDataWithShowType(c.page));
        (*list)[0] = c.element;
        EXPECT_EQ(root->numberOfSectionsInTableView(table), 2);
        EXPECT_EQ(root->tableViewNumberOfRowsInSection(table, 0), c.rows);
        EXPECT_EQ(root->tableViewHeightForHeaderInSection(table, 0), c.header);
        EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{0, 0}), c.rowHeight);
        // An item past the element's list has no height.
        EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{0, 3}), 0);
        // The day after the element keeps its own rows.
        EXPECT_EQ(root->tableViewNumberOfRowsInSection(table, 1), 1);
        EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{1, 0}), 80);
    }
    // Visible rows: the whole item list on the followed page, the shown items elsewhere.
    root->listImportance[0] = shown;
    root->listFocus[0] = shown;
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(2), 3 + 1);
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(3), 2 + 1);

    root->currentShow = 3;
    const auto header = root->tableViewViewForHeaderInSection(table, 0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(scheduletest::treeShowsText(*header, "   焦点战报"));
    // A shown item gets a headline cell showing it; a hidden one an empty row.
    const auto cell = std::dynamic_pointer_cast<HeadCell>(root->tableViewCellForRowAtIndexPath(table, {0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->headLinesInfo(), shown->headList[2]);
    EXPECT_EQ(cell->cellTitle->text(), "东岭签下新门将");
    EXPECT_FALSE(std::dynamic_pointer_cast<HeadCell>(root->tableViewCellForRowAtIndexPath(table, {0, 1})));
    // The table draws the section among the days.
    root->updataTableView();
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_TRUE(showsText("北城 102-99 南港"));
    EXPECT_TRUE(showsText("   焦点战报"));
}

TEST_F(HomeHeadElementTest, TappingAnItemOpensItsLinkWithItsKindLabelsAndReplay) {
    auto& table = *root->pullTablev;
    root->listImportance = {threeItemElement(true), oneMatchDay()};
    root->currentShow = 3;
    kit::Analytics::shared().resetForTesting();
    root->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    auto page = takeOpenedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->neiyeLabels, "basketball");
    EXPECT_EQ(page->filename, "/nba/2026/12-13/0007.htm");
    EXPECT_EQ(page->neiyeUrlOverLuxiang, site.origin() + "/m/ios/json/luxiang/7.htm");
    const auto events = kit::Analytics::shared().events();
    EXPECT_NE(std::find(events.begin(), events.end(), kit::Analytics::Event{"live_click_hot_imp", std::nullopt}),
              events.end());

    root->currentShow = 3;
    root->tableViewDidSelectRowAtIndexPath(table, {0, 2});
    page = takeOpenedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->neiyeLabels, "football");
    EXPECT_EQ(page->viewCtrlType, QVDetailViewController::kNews);
    EXPECT_TRUE(page->neiyeUrlOverLuxiang.empty());

    // A position past the item list opens nothing.
    root->currentShow = 3;
    root->tableViewDidSelectRowAtIndexPath(table, {0, 5});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(HomeHeadElementTest, ListRulesPassOverHeadlineElements) {
    const auto element = threeItemElement(true);
    LiveDayList list{element, oneMatchDay(), oneMatchDay()};
    KRTBannerContent banner;
    banner.position = "1";
    banner.content = "云海体育用品节";
    home_lists::placePositionedBanners(list, {banner});
    home_lists::markSportFilter(list, 1);
    // The banner goes into the first day, not into the element.
    ASSERT_EQ(dayOfListElement(list[1])->liveALlList.size(), 2u);
    EXPECT_TRUE(bannerOfElement(dayOfListElement(list[1])->liveALlList[1]));
    EXPECT_FALSE(matchOfElement(dayOfListElement(list[1])->liveALlList[0])->infoIsShow);
    // Copies share the element and copy the days; the days of a list leave it out.
    const auto copies = copyLiveDays(list);
    EXPECT_EQ(headElementOfListElement(copies[0]), element);
    EXPECT_NE(dayOfListElement(copies[1]), dayOfListElement(list[1]));
    EXPECT_EQ(scheduleDaysOf(list).size(), 2u);
}

TEST_F(HomeHeadElementTest, SearchOpensTheSearchPageOverTheLiveSchedule) {
    root->listALl = {oneMatchDay()};
    root->searchEvent();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    const auto search = std::dynamic_pointer_cast<SearchViewController>(nav->viewControllers().back());
    ASSERT_TRUE(search);
    EXPECT_EQ(search->viewType(), 2);
    EXPECT_EQ(search->title(), "直播频道搜索");
    EXPECT_TRUE(search->hidesBottomBarWhenPushed());
    ASSERT_EQ(search->liveData().size(), 1u);
    EXPECT_EQ(dayOfListElement(search->liveData()[0]), dayOfListElement(root->listALl[0]));
}

}  // namespace
