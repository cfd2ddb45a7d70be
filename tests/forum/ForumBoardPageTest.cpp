/*
 * Exercises one board's page against scripted routes: paging, sticky rows, refreshes, following,
 * voting, pictures and writing. The route handlers installed in SetUp read the fixture's fields at
 * each request, so a test steers later answers by changing those fields, and it must set them
 * before the request goes out. Gates hold chosen replies back, which lets a test fix the order in
 * which answers arrive; an opened gate lets later replies through. Rows are read by asking the
 * controller for its cells, so they needn't be on screen. Request counts are totals since the
 * start of the test.
 */
#include "PictureChannel/KRTPhotoBrowser.h"
#include "account/UserLoginViewController.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSForumsUITableViewCell.h"
#include "forum/KRTBBSThreadsListBannerView.h"
#include "forum/KRTBBsSendTopicViewController.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/photos/PhotoBrowser.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "tests/forum/ForumTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>

namespace {

using forumtest::Json;

// Records what a board page tells the board list.
class ChangeListener : public KRTBBSForumDetailChangeDelegate {
public:
    void userDoChangeWork(const std::string& text) override { told.push_back(text); }
    // Kept in order and with repeats, so comparing it with a one-element list also proves that the
    // board reported just once.
    std::vector<std::string> told;
};

// The tids 4001 and 4002 lie outside the range of the ordinary pages, 4972 to 5001, so a sticky
// row can be told from its tid.
Json stickyAnswer() {
    return {{"status", 1},
            {"data", {{"list", Json::array({forumtest::topic(4001, "【版规】发帖须知"), forumtest::topic(4002, "【公告】观赛活动")})}}}};
}

class ForumBoardPageTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        // Three pages of ten: 5001..4992, 4991..4982, 4981..4972.
        plain.route("GET", "/forum/forum_thread_list", [this](const qvtest::ReceivedRequest& request) {
            const long page = std::atol(request.param("page").c_str());
            // Each page starts ten tids below the one before: page 1 at 5001, page 2 at 5001 - 10
            // = 4991, page 3 at 4981. The follow state is read here, at request time.
            auto reply = qvtest::Reply::json(forumtest::topicPage(page, 3, 5001 - (page - 1) * 10, 10, "篮球讨论区", fav).dump());
            // Holds back the one page a test has chosen and lets the others pass, so a refresh can
            // overtake an older request.
            return page == gatedPage ? pageGate.pass(reply) : reply;
        });
        plain.route("GET", "/forum/top_thread", [this](const auto&) {
            const auto reply = qvtest::Reply::json(stickyAnswer().dump());
            return gateSticky ? stickyGate.pass(reply) : reply;
        });
    }
    void TearDown() override {
        // Both gates are opened before the base tears down, so that a reply a test left held is
        // released first, even when the test stopped early on a failed ASSERT.
        pageGate.open();
        stickyGate.open();
        ForumTest::TearDown();
    }
    // The board id and the delegate are set before the push, because showing the page starts its
    // requests. Returns without waiting, so a test can act while the first answer is still held.
    std::shared_ptr<KRTBBSForumDetailViewController> openBoard(const std::shared_ptr<ChangeListener>& listener = nullptr) {
        auto board = ui::ViewController::create<KRTBBSForumDetailViewController>();
        board->setFid(12);
        if (listener) board->setDelegate(listener);
        push(board);
        return board;
    }
    // Takes the total number of page requests since the test began, so a second load is awaited
    // with 2. A failed ASSERT returns from this helper alone.
    void waitForPages(std::size_t count) {
        ASSERT_TRUE(waitForRequests("/forum/forum_thread_list", count));
        settleLoads();
    }
    // Gives the tids in row order, sticky rows included. The rows come from the controller's own
    // data source methods, so those below the visible area count as well.
    std::vector<long> shownTids(KRTBBSForumDetailViewController& board) {
        std::vector<long> tids;
        auto& table = *board.forumListTableView();
        const long rows = board.tableViewNumberOfRowsInSection(table, 0);
        for (long row = 0; row < rows; ++row) {
            auto cell = std::dynamic_pointer_cast<KRTBBSForumsUITableViewCell>(
                board.tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(row, 0)));
            // A cell of another type or without a topic gives -1, which matches no tid of the test
            // data and makes a comparison fail instead of crashing.
            tids.push_back(cell && cell->module() ? static_cast<long>(cell->module()->tid) : -1);
        }
        return tids;
    }
    // Null if the row's cell has another type. Each call asks the controller again, so a caller
    // that wants to watch one cell change must keep the pointer.
    std::shared_ptr<KRTBBSForumsUITableViewCell> rowOf(KRTBBSForumDetailViewController& board, long row) {
        return std::dynamic_pointer_cast<KRTBBSForumsUITableViewCell>(
            board.tableViewCellForRowAtIndexPath(*board.forumListTableView(), ui::IndexPath::forRow(row, 0)));
    }
    // The toast over the root navigation stack, where the forum's pages show theirs.
    std::string navigationToast() const {
        const auto current = ui::Toast::currentToast(*shell->rootNAVC->view());
        // An empty string stands for no toast, which is what the follow test polls for.
        return current ? current->text() : std::string();
    }
    ui::RefreshState footerState(KRTBBSForumDetailViewController& board) {
        return ui::refreshFooter(*board.forumListTableView())->state();
    }

    // Sent with the pages of the default route: 0 for a board not followed, 1 for one already
    // followed. Set it before openBoard.
    int fav = 0;
    // At 0 no page is held, as the pages asked for start at 1.
    long gatedPage = 0;
    bool gateSticky = false;
    qvtest::ReplyGate pageGate;
    qvtest::ReplyGate stickyGate;
};

TEST_F(ForumBoardPageTest, PagesFollowTheLastTopicAndStickyRowsComeFirst) {
    // Both are set before the board opens, since its first requests must already meet the gates.
    gateSticky = true;
    gatedPage = 1;
    const auto board = openBoard();
    // Until the first page is in, there is no board to write in.
    ASSERT_TRUE(qvtest::runUntil([&] { return pageGate.held() == 1; }));
    settle();
    EXPECT_TRUE(board->sendButton()->isHidden());
    pageGate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return board->model().has_value(); }));
    settle();
    // The first page has no topic to continue from, so its cursor fields are empty.
    const auto first = requestsTo("/forum/forum_thread_list").front();
    EXPECT_EQ(first.param("page"), "1");
    EXPECT_EQ(first.param("last_tid"), "");
    EXPECT_EQ(first.param("last_post_time"), "");
    EXPECT_EQ(first.param("uid"), "");
    EXPECT_EQ(first.param("per_page_num"), "10");
    EXPECT_FALSE(board->sendButton()->isHidden());
    EXPECT_EQ(board->title(), "篮球讨论区");
    EXPECT_EQ(shownTids(*board).front(), 5001);
    EXPECT_NE(footerState(*board), ui::RefreshState::NoMoreData);

    // The sticky answer arrives second: its rows go on top.
    ASSERT_TRUE(qvtest::runUntil([&] { return stickyGate.held() == 1; }));
    // The request has arrived and its answer is held, so the ordinary topics are on screen without
    // the sticky ones.
    EXPECT_TRUE(board->forumTopTopicListArray().empty());
    stickyGate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return board->forumTopTopicListArray().size() == 2; }));
    settleLoads();
    auto tids = shownTids(*board);
    // Ten ordinary topics and two sticky ones. The sticky rows go in front although their answer
    // came later, which moves topic 5001 from row 0 to row 2.
    ASSERT_EQ(tids.size(), 12u);
    EXPECT_EQ((std::vector<long>(tids.begin(), tids.begin() + 3)), (std::vector<long>{4001, 4002, 5001}));
    EXPECT_FALSE(rowOf(*board, 0)->zhidingButton()->isHidden());
    EXPECT_TRUE(rowOf(*board, 2)->zhidingButton()->isHidden());

    // Asks for the page after the last one loaded. The cursor is the last ordinary topic: page 1
    // runs from 5001 to 4992, so last_tid is 4992 and last_post_time is 1765000000 - 4992 =
    // 1764995008.
    board->requestForumListData();
    waitForPages(2);
    const auto second = requestsTo("/forum/forum_thread_list").back();
    EXPECT_EQ(second.param("page"), "2");
    EXPECT_EQ(second.param("last_tid"), "4992");
    EXPECT_EQ(second.param("last_post_time"), std::to_string(1765000000 - 4992));
    board->requestForumListData();
    waitForPages(3);
    EXPECT_EQ(requestsTo("/forum/forum_thread_list").back().param("last_tid"), "4982");
    // Three pages of ten and the two sticky rows. Page 3 of 3 is in, so the footer reports that
    // nothing more will come.
    EXPECT_EQ(shownTids(*board).size(), 32u);
    EXPECT_EQ(footerState(*board), ui::RefreshState::NoMoreData);

    // A refresh after three pages shows the new first page only.
    board->refreshAction();
    // gatedPage is still 1, but the gate was opened above and lets the refreshed page through.
    waitForPages(4);
    EXPECT_EQ(requestsTo("/forum/forum_thread_list").back().param("page"), "1");
    tids = shownTids(*board);
    EXPECT_EQ(tids.size(), 12u);
    // The list ends with the last topic of page 1 again, so the rows of pages 2 and 3 are gone and
    // the footer may load once more.
    EXPECT_EQ(tids.back(), 4992);
    EXPECT_NE(footerState(*board), ui::RefreshState::NoMoreData);
}

// Page 2 is asked for and held, a refresh fetches page 1 again, and then the old page 2 is
// released. Appending it would give 20 topics and a current page of 2, so the checks at the end
// look for 10 topics and page 1.
TEST_F(ForumBoardPageTest, APageAskedForBeforeARefreshIsDropped) {
    const auto board = openBoard();
    waitForPages(1);
    gatedPage = 2;
    board->requestForumListData();
    ASSERT_TRUE(qvtest::runUntil([&] { return pageGate.held() == 1; }));
    board->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return board->model() && board->forumTopicListArray().size() == 10; }));
    // The first page, the held page 2 and the refreshed page 1.
    EXPECT_EQ(requestsFor("/forum/forum_thread_list"), 3u);
    pageGate.open();
    // Gives the late answer time to arrive and be handled; without it the checks could pass before
    // page 2 came in.
    settleLoads();
    ASSERT_TRUE(board->model() && board->model()->data);
    EXPECT_EQ(board->model()->data->cur_page, 1);
    EXPECT_EQ(board->forumTopicListArray().size(), 10u);
    EXPECT_EQ(board->forumTopicListArray().back().tid, 4992);
}

TEST_F(ForumBoardPageTest, FollowAnswersByStatusAndLeavingTellsTheList) {
    struct Case {
        int status;
        bool selected;
        bool login;
    };
    // A map iterates in key order, so -1 runs first, then 0, then 1. Status 1 selects the button,
    // 0 leaves it unselected, and -1 leaves it unselected and brings up the sign-in page.
    const std::map<int, Case> cases = {{1, {1, true, false}}, {0, {0, false, false}}, {-1, {-1, false, true}}};
    for (const auto& [status, expected] : cases) {
        SCOPED_TRACE(status);
        // The status is copied into a capture of its own because, before C++20, a structured
        // binding can't be captured by name.
        plain.route("GET", "/favorite/add", [status = status](const auto&) {
            return qvtest::Reply::json(Json{{"status", status}, {"mesg", "关注:" + std::to_string(status)}}.dump());
        });
        const auto listener = std::make_shared<ChangeListener>();
        const auto board = openBoard(listener);
        ASSERT_TRUE(qvtest::runUntil([&] { return board->bannerView() != nullptr; }));
        settleLoads();
        // The request log carries over from case to case, so the wait below asks for one more than
        // before.
        const std::size_t asked = requestsFor("/favorite/add");
        accounttest::tap(board->bannerView()->bannerFavoriteButton);
        ASSERT_TRUE(waitForRequests("/favorite/add", asked + 1));
        ASSERT_TRUE(qvtest::runUntil([&] { return !navigationToast().empty(); }));
        EXPECT_EQ(navigationToast(), "关注:" + std::to_string(status));
        EXPECT_EQ(board->bannerView()->bannerFavoriteButton->isSelected(), expected.selected);
        EXPECT_EQ(requestsTo("/favorite/add").back().param("title"), "篮球讨论区");
        settle();
        EXPECT_EQ(std::dynamic_pointer_cast<UserLoginViewController>(top()) != nullptr, expected.login);
        // Pops to the root and not by one page, because with status -1 the sign-in page lies on
        // top of the board.
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
        // One report for each status, 0 and -1 included: the tap counts, not whether the follow
        // succeeded.
        EXPECT_EQ(listener->told, std::vector<std::string>{"关注改变"});
        // A toast left over would end the next case's wait at once and with the wrong text.
        ui::Toast::resetForTesting();
    }
    // Leaving without a tap tells nothing.
    const auto listener = std::make_shared<ChangeListener>();
    openBoard(listener);
    // Each case opened a board of its own and asked for one page, so this board's request is
    // number 3 + 1 = 4.
    waitForPages(cases.size() + 1);
    shell->rootNAVC->popToRootViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(listener->told.empty());
}

TEST_F(ForumBoardPageTest, AFollowDuringARefreshSendsTheNameAndTheNewBannerShowsIt) {
    // Either answer can come first: the refreshed first page (asked for before the follow) or
    // the follow's.
    for (const bool pageFirst : {false, true}) {
        SCOPED_TRACE(pageFirst ? "page first" : "follow first");
        // The handlers stay installed after a round ends, so they share ownership of their gates
        // and flag instead of referring to locals of the loop body.
        const auto pages = std::make_shared<qvtest::ReplyGate>();
        const auto follows = std::make_shared<qvtest::ReplyGate>();
        // Starts as false to let the first page through. It is atomic because the handler reads it
        // while the test changes it.
        const auto holdPages = std::make_shared<std::atomic<bool>>(false);
        plain.route("GET", "/forum/forum_thread_list", [pages, holdPages](const qvtest::ReceivedRequest& request) {
            const long page = std::atol(request.param("page").c_str());
            // Built with the same defaults for the first load and the refresh, so the page data
            // never mentions the follow and a selected button must come from the follow itself.
            auto reply = qvtest::Reply::json(forumtest::topicPage(page, 3, 5001 - (page - 1) * 10, 10).dump());
            return *holdPages ? pages->pass(reply) : reply;
        });
        plain.route("GET", "/favorite/add", [follows](const auto&) {
            return follows->pass(qvtest::Reply::json(R"({"status":1,"mesg":"关注成功"})"));
        });
        // For "follow first" the gate is open from the start, so that answer comes back while the
        // page is still held.
        if (!pageFirst) follows->open();
        const auto board = openBoard();
        ASSERT_TRUE(qvtest::runUntil([&] { return board->bannerView() != nullptr; }));
        settleLoads();
        *holdPages = true;
        board->refreshAction();
        // The refresh has to be under way before the tap, or the two requests wouldn't overlap.
        ASSERT_TRUE(qvtest::runUntil([&] { return pages->held() == 1; }));
        accounttest::tap(board->bannerView()->bannerFavoriteButton);
        if (pageFirst) {
            // Both answers are now held. The page is released and taken in before the follow's
            // answer is let go.
            ASSERT_TRUE(qvtest::runUntil([&] { return follows->held() == 1; }));
            pages->open();
            ASSERT_TRUE(qvtest::runUntil([&] { return board->model().has_value(); }));
            follows->open();
        } else {
            // The button on the banner shown during the refresh has to turn first; then the page
            // is released, and it must not undo the follow.
            ASSERT_TRUE(qvtest::runUntil([&] { return board->bannerView()->bannerFavoriteButton->isSelected(); }));
            pages->open();
        }
        settleLoads();
        ASSERT_TRUE(board->model().has_value());
        // The banner is fetched again from the board, since the refreshed page may have brought
        // another one. It must read as followed in both orders.
        EXPECT_TRUE(board->bannerView()->bannerFavoriteButton->isSelected());
        // The name goes out with the follow although the refresh hadn't finished when the button
        // was tapped.
        EXPECT_EQ(requestsTo("/favorite/add").back().param("title"), "篮球讨论区");
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(ForumBoardPageTest, UnfollowingAFollowedBoard) {
    // Set before the board opens, because the route reads it when the first page is asked for.
    fav = 1;
    plain.route("GET", "/favorite/del", [](const auto&) { return qvtest::Reply::json(R"({"status":1,"mesg":"取消关注成功"})"); });
    const auto board = openBoard();
    waitForPages(1);
    ASSERT_TRUE(board->bannerView());
    EXPECT_EQ(board->bannerView()->bannerFavoriteButton->currentTitle(), "已关注");
    accounttest::tap(board->bannerView()->bannerFavoriteButton);
    ASSERT_TRUE(waitForRequests("/favorite/del", 1));
    ASSERT_TRUE(qvtest::runUntil([&] { return !board->bannerView()->bannerFavoriteButton->isSelected(); }));
    // Unlike the follow, which is checked by its title, the removal is checked by its kind and the
    // id given to setFid.
    EXPECT_EQ(requestsTo("/favorite/del").back().param("idtype"), "fid");
    EXPECT_EQ(requestsTo("/favorite/del").back().param("id"), "12");
}

TEST_F(ForumBoardPageTest, RowsVoteShowPicturesAndOpenTheirTopic) {
    plain.route("GET", "/forum/post_up_down", [](const auto&) { return qvtest::Reply::json(R"({"status":1,"mesg":"顶成功"})"); });
    auto page = forumtest::topicPage(1, 1, 5001, 3);
    // Pictures go to the first topic, 5001, alone; 5000 and 4999 have none added.
    page["data"]["list"][0]["img_list"] = Json::array({"http://img.qvcdn.quorvex.test/forum/small/p1.png",
                                                       "http://img.qvcdn.quorvex.test/forum/small/p2.png",
                                                       "http://img.qvcdn.quorvex.test/forum/small/p3.png"});
    // Replaces the route from SetUp and gives this one page whatever page is asked for. The text
    // is made once and kept in the handler.
    plain.route("GET", "/forum/forum_thread_list", [text = page.dump()](const auto&) { return qvtest::Reply::json(text); });
    const auto board = openBoard();
    waitForPages(1);
    // The sticky topics take rows 0 and 1, so row 2 is topic 5001, the one with the pictures.
    const auto row = rowOf(*board, 2);
    ASSERT_EQ(row->supportButton()->currentTitle(), "12");
    accounttest::tap(row->supportButton());
    ASSERT_TRUE(waitForRequests("/forum/post_up_down", 1));
    // The same cell is watched from 12 to 13, so the new count has to reach the row that was
    // tapped.
    ASSERT_TRUE(qvtest::runUntil([&] { return row->supportButton()->currentTitle() == "13"; }));
    const auto vote = requestsTo("/forum/post_up_down").back();
    EXPECT_EQ(vote.param("tid"), std::to_string(row->module()->tid));
    // The vote names the topic and leaves pid empty.
    EXPECT_EQ(vote.param("pid"), "");
    EXPECT_EQ(vote.param("do"), "support");

    // The third picture opens the browser at index 2 on the full-size pictures.
    const auto pictured = rowOf(*board, 2);
    // This cell came straight from the controller, so the test gives it a size and lays it out
    // itself before it reads the picture views.
    pictured->setFrame({0, 0, 375, 300});
    pictured->layoutIfNeeded();
    const auto views = pictured->contentImageViews();
    ASSERT_EQ(views.size(), 3u);
    pictured->imgTap(views[2]);
    const auto browser = KRTPhotoBrowser::sharedInstance().shownBrowser();
    ASSERT_TRUE(browser);
    // The index counts from 0, so the third picture is 2, and the browser opens out of the very
    // view that was tapped.
    EXPECT_EQ(browser->initialPageIndex(), 2);
    EXPECT_EQ(browser->animatedFromView(), views[2]);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < browser->numberOfPhotos(); ++i) shown.push_back(browser->photoAtIndex(static_cast<long>(i))->url());
    // The full-size addresses are those of the row without the "small" folder, in the same order.
    EXPECT_EQ(shown, (std::vector<std::string>{"http://img.qvcdn.quorvex.test/forum/p1.png",
                                               "http://img.qvcdn.quorvex.test/forum/p2.png",
                                               "http://img.qvcdn.quorvex.test/forum/p3.png"}));

    // Row 2 has to open 5001. Ignoring the two sticky rows in front would lead to 4999.
    board->tableViewDidSelectRowAtIndexPath(*board->forumListTableView(), ui::IndexPath::forRow(2, 0));
    settle();
    const auto topic = std::dynamic_pointer_cast<KRTBBsTopicPostDetailViewController>(top());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tid(), 5001);
}

// The same button is tapped twice, signed out and then signed in: the first tap brings the sign-in
// page and the second the composer.
TEST_F(ForumBoardPageTest, TheWriteButtonAsksForASignInFirst) {
    const auto board = openBoard();
    waitForPages(1);
    accounttest::tap(board->sendButton());
    settle();
    const auto login = std::dynamic_pointer_cast<UserLoginViewController>(top());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->barExit);
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // Signs in through the stored cookies and not through the page, which was closed just before.
    accounttest::signInCookies("球迷小王");
    accounttest::tap(board->sendButton());
    settle();
    const auto composer = std::dynamic_pointer_cast<KRTBBsSendTopicViewController>(top());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->fid(), 12);
    EXPECT_EQ(composer->delegate(), board);
    // A posted topic refreshes the board from its first page.
    composer->delegate()->userSendPostCompleted("发表成功！");
    waitForPages(2);
    EXPECT_EQ(requestsTo("/forum/forum_thread_list").back().param("page"), "1");
}

}  // namespace
