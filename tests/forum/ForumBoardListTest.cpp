/*
 * Drives the forum's board list against canned answers and checks what reaches the screen and the
 * request log. The fixture installs its answers in SetUp, before a list exists; openList then
 * pushes a list and waits for its first load, so a test starts from a settled screen. A test that
 * needs another answer serves the same path again before it opens the list. Request counts run
 * from the start of the test, so a later wait names the total and not the increase. Folding is
 * driven by taps on the window, while failures and board selection are driven by direct calls on
 * the controller.
 */
#include "app/NetworkState.h"
#include "forum/KRTBBSCollectionViewCell.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSViewController.h"
#include "net/QVStatisModel.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/core/Window.h"
#include "forum/KRTBBSThreadsListBannerView.h"
#include "platform/ui/controls/Button.h"
#include "tests/forum/ForumTestSupport.h"
#include "ui/QVLabel.h"
#include "ui/SingleShowAlert.h"

#include <gtest/gtest.h>

namespace {

using forumtest::Json;

// The counts are the same for all boards, and the first cell's labels must show them as "主题:25"
// and "回帖:1864".
Json board(long fid, const std::string& name) {
    return {{"fid", fid}, {"name", name}, {"icon", ""}, {"threads", 25}, {"posts", 1864}};
}

// The followed list holds board 21 whatever groups are passed in, so a test can empty the groups
// and still have a followed board. Board 21 is also in the second group of twoGroups, so it can
// appear in two sections.
Json boardsAnswer(Json groups) {
    return {{"status", 1},
            {"mesg", ""},
            {"data", {{"forumlist", std::move(groups)}, {"favList", Json::array({board(21, "足球讨论区")})}}}};
}

// The groups differ in size, three boards and two, so that item counts tell the sections apart.
// With the followed board in front the sections hold 1, 3 and 2 items.
Json twoGroups() {
    return Json::array({{{"fid", 1}, {"name", "篮球"}, {"sun_list", Json::array({board(12, "篮球讨论区"), board(13, "国际篮球"), board(14, "篮球装备")})}},
                        {{"fid", 2}, {"name", "足球"}, {"sun_list", Json::array({board(21, "足球讨论区"), board(22, "星河联赛")})}}});
}

class ForumBoardListTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        serveJson("/forum/forum", boardsAnswer(twoGroups()));
        // This and the next two answers serve the board page, which the list opens on a selection.
        // The topic page is page 1 of 1 with two topics from 5001 on.
        serveJson("/forum/forum_thread_list", forumtest::topicPage(1, 1, 5001, 2));
        serveJson("/forum/top_thread", Json{{"status", 1}, {"data", {{"list", Json::array()}}}});
        serveJson("/favorite/add", Json{{"status", 1}, {"mesg", "关注成功"}});
    }
    // Builds a list without showing it, so a test can still set flags or embed it elsewhere. The
    // name given here is the one statisRecords looks for in the request log.
    std::shared_ptr<KRTBBSViewController> makeList(const std::string& statisName = "发现频道-论坛") {
        auto list = KRTBBSViewController::initWithCollectionViewLayout(ui::CollectionViewFlowLayout::create());
        auto record = std::make_shared<QVStatisModel>();
        record->name = statisName;
        list->setStatisModel(record);
        return list;
    }
    // The board list pushed on the root stack, its first answer in.
    std::shared_ptr<KRTBBSViewController> openList() {
        auto list = makeList();
        push(list);
        // An ASSERT macro returns without a value and can't be used in a function that returns a
        // pointer, so a missed request is recorded and the test goes on.
        EXPECT_TRUE(waitForRequests("/forum/forum", 1));
        settleLoads();
        return list;
    }
    // Taps the middle of a section's header through the window, so hit testing takes part. The
    // header has to exist in the grid at that moment. A failed ASSERT leaves this helper but not
    // the calling test.
    void tapHeader(const KRTBBSViewController& list, long section) {
        const auto header = list.collectionView()->supplementaryViewForElementKind(
            ui::kCollectionElementKindSectionHeader, ui::IndexPath::forRow(0, section));
        ASSERT_TRUE(header);
        // With nullptr as the target the frame comes out in window coordinates, which the tap
        // needs. A header at (0, 200) of 375 by 40 is tapped at (187.5, 220).
        const auto frame = header->convertRectToView(header->bounds(), nullptr);
        shell->window->tap({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
        settle();
    }
    // Counts the statistics requests sent so far under one name. The log isn't cleared in between,
    // so compare with a count taken earlier.
    std::size_t statisRecords(const std::string& name) const {
        std::size_t found = 0;
        for (const auto& request : plain.requests())
            found += request.path == "/api/statis/add" && request.param("name") == name;
        return found;
    }
};

// Section 0 holds the followed boards and the answer's groups follow, so group n of
// mArrayForumList is section n + 1.
TEST_F(ForumBoardListTest, SectionsFollowTheAnswerAndAHeaderTapFoldsOnlyItsSection) {
    const auto list = openList();
    auto& grid = *list->collectionView();
    ASSERT_EQ(grid.numberOfSections(), 3);
    EXPECT_EQ(grid.numberOfItemsInSection(0), 1);
    EXPECT_EQ(grid.numberOfItemsInSection(1), 3);
    EXPECT_EQ(grid.numberOfItemsInSection(2), 2);
    auto& layout = *std::static_pointer_cast<ui::CollectionViewFlowLayout>(grid.collectionViewLayout());
    EXPECT_EQ(list->collectionViewLayoutInsetForSectionAtIndex(grid, layout, 1), (gfx::EdgeInsets{10, 10, 10, 10}));
    // Two cells share a row: (375 - 30) * 0.5 is 172.5, and the 30 points left over cover the two
    // side insets of 10 and the space between the cells.
    EXPECT_EQ(list->collectionViewLayoutSizeForItemAtIndexPath(grid, layout, ui::IndexPath::forRow(0, 1)),
              (gfx::Size{(375 - 30) * 0.5, 60}));
    EXPECT_TRUE(forumtest::showsText(grid, "我的关注"));
    EXPECT_TRUE(forumtest::showsText(grid, "篮球"));
    const auto firstBoard = std::dynamic_pointer_cast<KRTBBSCollectionViewCell>(grid.cellForItemAtIndexPath(ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(firstBoard);
    EXPECT_EQ(firstBoard->lblName->text(), "篮球讨论区");
    EXPECT_EQ(firstBoard->lblTheme->text(), "主题:25");
    EXPECT_EQ(firstBoard->lblUserCount->text(), "回帖:1864");

    // Section 2 is group 1 because of the followed section in front. Group 0 and its three items
    // are checked as well, to show that the fold stays with the tapped section.
    tapHeader(*list, 2);
    EXPECT_EQ(grid.numberOfItemsInSection(2), 0);
    EXPECT_TRUE(list->mArrayForumList[1].close_son);
    EXPECT_FALSE(list->mArrayForumList[0].close_son);
    EXPECT_EQ(grid.numberOfItemsInSection(1), 3);
    // A folded section gives up its top and bottom insets and keeps the side ones, so no blank
    // strip of 20 points is left under its header.
    EXPECT_EQ(list->collectionViewLayoutInsetForSectionAtIndex(grid, layout, 2), (gfx::EdgeInsets{0, 10, 0, 10}));
    // The followed section has no entry in mArrayForumList; its fold state is kept in
    // isMyFavClose.
    tapHeader(*list, 0);
    EXPECT_TRUE(list->isMyFavClose);
    EXPECT_EQ(grid.numberOfItemsInSection(0), 0);

    // A pull unfolds "我的关注" again and submits one statistics record.
    const std::size_t before = statisRecords("发现频道-论坛");
    list->pullRefresh();
    // Checked before waiting for the answer, because the pull itself clears the flag.
    EXPECT_FALSE(list->isMyFavClose);
    ASSERT_TRUE(waitForRequests("/forum/forum", 2));
    ASSERT_TRUE(qvtest::runUntil([&] { return statisRecords("发现频道-论坛") == before + 1; }));
    settleLoads();
    EXPECT_EQ(grid.numberOfItemsInSection(0), 1);
    EXPECT_EQ(grid.numberOfItemsInSection(2), 2);  // fresh groups come unfolded
}

TEST_F(ForumBoardListTest, FollowedBoardsWithoutGroupsShowNoSection) {
    // Has to come before openList, which sends the request. The followed board is still stored,
    // yet without groups it gets no section either.
    serveJson("/forum/forum", boardsAnswer(Json::array()));
    const auto list = openList();
    EXPECT_EQ(list->collectionView()->numberOfSections(), 0);
    EXPECT_EQ(list->mArrayFavoutiteList.size(), 1u);
}

// Calls the failure handler directly with different errors, board contents and network states. The
// alert depends on the error being a time-out; the overlay appears when there are no boards, and
// its text depends on the cause.
TEST_F(ForumBoardListTest, FailuresShowTheAlertAndTheOverlayByWhatIsShown) {
    const fnd::Error timeout{fnd::kUrlErrorDomain, fnd::kUrlErrorTimedOut, "请求超时 The request timed out."};
    const fnd::Error other{fnd::kUrlErrorDomain, fnd::kUrlErrorCannotFindHost, "未能找到使用指定主机名的服务器"};
    struct Case {
        const char* name;
        bool withBoards;
        std::optional<fnd::Error> error;
        bool offline;
        bool alert;
        std::string overlay;  // "" for none
    };
    const std::vector<Case> cases = {
        {"time-out with boards", true, timeout, false, true, ""},
        {"time-out without boards", false, timeout, false, true, "请求超时"},
        {"time-out by its code alone", false, fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorTimedOut, "x"}, false, true, "请求超时"},
        {"other error with boards", true, other, false, false, ""},
        {"other error without boards", false, other, false, false, "暂无论坛数据"},
        {"no answer object", false, std::nullopt, false, false, "暂无论坛数据"},
        {"no network", false, other, true, false, "当前无网络连接"},
    };
    // An answer without data, so the list opens with no groups of its own and the cases below
    // decide what it holds.
    serveJson("/forum/forum", Json{{"status", 1}});
    const auto list = openList();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // An alert left from the case before would be found again by topAlert, so both the
        // single-show state and the alerts on screen are cleared first.
        SingleShowAlert::resetForTesting();
        for (const auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        // Two default entries are enough, as the cases differ in whether the list is empty and not
        // in its content.
        list->mArrayForumList = each.withBoards ? std::vector<KRTBBSListEntityModel>(2) : std::vector<KRTBBSListEntityModel>();
        // Set before the failure is reported. "other error without boards" and "no network" pass
        // the same error and differ in this flag alone.
        setNetworkLost(each.offline);
        list->requestFailWithError(each.error);
        settle();
        const auto alert = ui::AlertView::topAlert();
        // The whole condition is compared with the expected flag, so an alert that shouldn't be
        // there fails too. The null test comes first and keeps a missing alert from being
        // dereferenced.
        EXPECT_EQ(alert && alert->isVisible() && alert->title() == "您的网络不给力", each.alert);
        const auto& grid = *list->collectionView();
        // Looks for all three texts, so a wrong overlay or a second one is caught along with a
        // missing one.
        for (const char* text : {"请求超时", "暂无论坛数据", "当前无网络连接"})
            EXPECT_EQ(forumtest::showsText(grid, text), each.overlay == text) << text;
        if (!each.overlay.empty()) {
            EXPECT_TRUE(forumtest::showsText(grid, each.overlay == "请求超时" ? "点我重新开始加载" : "点我刷新试试"));
        }
    }
    // The last case leaves the network marked as lost.
    setNetworkLost(false);
}

TEST_F(ForumBoardListTest, InsideTheHomePageNothingIsAskedUntilShown) {
    // The home page flag is set before the view is first asked for here, since the list must
    // already know it when it loads.
    auto list = makeList("首页界面-论坛");
    list->setIsHomePage(true);
    push(ui::ViewController::create<ui::ViewController>());
    top()->addChildViewController(list);
    top()->view()->addSubview(list->view());
    settleLoads();
    // Embedding the view and letting loads settle sends no request; the first one comes from
    // beginRefreshing.
    EXPECT_EQ(requestsFor("/forum/forum"), 0u);
    list->beginRefreshing();
    ASSERT_TRUE(waitForRequests("/forum/forum", 1));
    settleLoads();
    EXPECT_EQ(list->collectionView()->numberOfSections(), 3);
}

TEST_F(ForumBoardListTest, ABoardOpensItsPageAndAFollowThereRefetchesOnReturn) {
    const auto list = openList();
    // Row 0 of section 1 is the first board of the first group, fid 12. Further down, row 0 of
    // section 0 is the followed board, fid 21.
    list->collectionViewDidSelectItemAtIndexPath(*list->collectionView(), ui::IndexPath::forRow(0, 1));
    settle();
    auto board = std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->fid(), 12);
    EXPECT_EQ(board->delegate(), list);
    ASSERT_TRUE(waitForRequests("/forum/forum_thread_list", 1));
    settleLoads();
    shell->rootNAVC->popViewControllerAnimated(false);
    settleLoads();
    EXPECT_EQ(requestsFor("/forum/forum"), 1u);  // no tap: nothing asked

    list->collectionViewDidSelectItemAtIndexPath(*list->collectionView(), ui::IndexPath::forRow(0, 0));
    settle();
    board = std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->fid(), 21);
    // The second board page makes two topic requests in total, as the first visit is still
    // counted.
    ASSERT_TRUE(waitForRequests("/forum/forum_thread_list", 2));
    settleLoads();
    ASSERT_TRUE(board->bannerView());
    accounttest::tap(board->bannerView()->bannerFavoriteButton);
    ASSERT_TRUE(waitForRequests("/favorite/add", 1));
    settleLoads();
    // The list refetches on the way back and not at the tap: the board tells its delegate, which
    // is the list, when it is left.
    shell->rootNAVC->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForRequests("/forum/forum", 2));
    settleLoads();
}

}  // namespace
