// The topic page: the list and its answers, the head area and its page, replying, and the
// actions and menus, on a loopback forum host with the manual clock and the fixed measurer.

#include "PictureChannel/KRTPhotoBrowser.h"
#include "account/QVUserViewController.h"
#include "account/UserLoginViewController.h"
#include "comments/IFlyMSCManager.h"
#include "comments/ReportViewController.h"
#include "core/AppConfig.h"
#include "forum/ForumPictureCopies.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "forum/KRTBBSInputTextView.h"
#include "forum/KRTBBSReplyChildView.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "forum/KRTBBsTopicPostDetailHeadView.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/kits/ShareService.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/PopupMenu.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/photos/PhotoBrowser.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/forum/ForumPictureSupport.h"
#include "platform/ui/web/script/PageScripts.h"
#include "tests/forum/ForumTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using forumtest::Json;
using Page = KRTBBsTopicPostDetailViewController;

// The floor number feeds both the author's name and the position string, so floor 9 gives 作者9,
// which the reply placeholder test looks for. The pid is passed separately, so nothing here ties
// the two together. The support and against counts start at 3 and 1, and the vote test relies on
// that 1.
Json post(long pid, int floor, const std::string& message = "回复内容", Json images = Json::array()) {
    return {{"pid", pid},       {"fid", 12},         {"tid", 5001},         {"author", "作者" + std::to_string(floor)},
            {"authorid", "200"}, {"dateline", "1765000000"}, {"message", message}, {"position", std::to_string(floor)},
            {"support", 3},      {"against", 1},      {"img_list", std::move(images)}};
}

// The head post keeps to the numbering that answer() uses: floor 1 has pid 500101. Its support
// count is raised to 12 so that a button showing 12 can only have taken it from the head post, as
// an ordinary reply has 3.
Json head() {
    Json first = post(500101, 1, "<p>正文</p><img src=\"http://img.qvcdn.quorvex.test/forum/p1.png\"><script>alert(1)</script>");
    first["subject"] = "主题标题";
    first["support"] = 12;
    return first;
}

// A first page (the head post and `replies` replies) or a later page of replies.
Json answer(long page, long maxPage, int replies, Json extra = Json::object()) {
    // The list holds the head post only on page 1, in slot 0. Tests that edit a reply in place
    // must therefore count from 1: list[1] is the first reply and ends up as row 0 of the topic
    // section.
    Json list = Json::array();
    if (page == 1) list.push_back(head());
    for (int index = 0; index < replies; ++index) {
        // Floors run on from page to page, ten to a page, after the head post at floor 1. Page 1
        // with ten replies covers floors 2 to 11 and page 2 starts at (2 - 1) * 10 + 0 + 2 = 12.
        // Since a pid is 500100 plus the floor, posts of different pages never share one unless a
        // page is given more than ten replies.
        const int floor = static_cast<int>((page - 1) * 10) + index + 2;
        list.push_back(post(500100 + floor, floor));
    }
    Json data{{"cur_page", page}, {"max_page", maxPage}, {"name", "篮球讨论区"}, {"icon", ""}, {"fav", 0},
              {"order", "asc"},   {"list", list}};
    // Extra keys are laid over the defaults last, so a test can add fields such as special and
    // poll_data or replace a default like fav. A key that is already present is overwritten, not
    // merged.
    for (auto& [key, value] : extra.items()) data[key] = value;
    return {{"status", 1}, {"mesg", ""}, {"data", data}};
}

// With null data the key is left out altogether instead of being sent as a JSON null. An answer
// that carries only a status and a message, such as that of a vote, is built this way.
Json envelope(int status, const std::string& mesg, Json data = nullptr) {
    Json body{{"status", status}, {"mesg", mesg}};
    if (!data.is_null()) body["data"] = data;
    return body;
}

// The handlers registered in SetUp read the fields below when a request arrives, not when the
// route is set. A test can therefore change an answer between two requests by assigning a field,
// and only has to do so before the page asks. A test that registers a path again puts its own
// handler in place of the one from here.
class ForumTopicPageTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        plain.route("GET", "/forum/post_list", [this](const qvtest::ReceivedRequest& request) {
            const long page = std::atol(request.param("page").c_str());
            // A page number without an entry gets an answer with no replies, except that page 1
            // would still carry the head post. This is how a test gets an empty second page: it
            // sets only pages[1] and asks for more.
            const Json body = pages.count(page) ? pages[page] : answer(page, maxPage, 0);
            auto reply = qvtest::Reply::json(body.dump());
            // The failure is decided before the gate, so a page that is both failing and gated is
            // answered with the 500 at once and is never counted as held.
            if (page == failingPage) return qvtest::Reply::text("down", 500);
            return gateTopic || page == gatedPage ? topicGate.pass(reply) : reply;
        });
        plain.route("GET", "/forum/hot_post", [this](const auto&) { return qvtest::Reply::json(hot.dump()); });
        plain.route("*", "/forum/comment", [this](const auto&) { return qvtest::Reply::json(commentAnswer.dump()); });
        plain.route("GET", "/forum/post_up_down", [this](const auto&) { return qvtest::Reply::json(voteAnswer.dump()); });
        // The default first page is built here with the value maxPage has now. Changing maxPage
        // later only alters answers made up for pages without an entry, so a test that wants
        // another page count has to assign pages[1] itself.
        pages[1] = answer(1, maxPage, 3);
    }
    void TearDown() override {
        // The gate opens before the wait for running loads. A reply still held at this point, for
        // example after a failed ASSERT left the test early, could otherwise not finish, and the
        // wait would have nothing to end it.
        topicGate.open();
        // Requests still under way (a pushed page's) finish while their server is there.
        settleLoads();
        ForumTest::TearDown();
    }
    // Pushes a topic page and returns once its first loads have settled. With gateTopic set it
    // returns right after the push, because the first answer is being held, and the caller has to
    // wait for topicGate itself. Tests that need more set before the push, such as a floor to jump
    // to, build the page by hand.
    std::shared_ptr<Page> open(long tid = 5001) {
        auto page = ui::ViewController::create<Page>();
        page->setTid(tid);
        push(page);
        if (!gateTopic) {
            // Requests are counted from the start of the test, not from this call. When a test
            // opens a second page this condition already holds, and it is settleLoads that waits
            // for the new page's answer.
            EXPECT_TRUE(waitForRequests("/forum/post_list", 1));
            settleLoads();
        }
        return page;
    }
    // A topic of three pages whose first two hold ten replies each, open on its first page.
    std::shared_ptr<Page> openWithTwoFullPages() {
        pages[1] = answer(1, 3, 10);
        pages[2] = answer(2, 3, 10);
        return open();
    }
    // The row's cell on screen (the list scrolled to it).
    std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell> cellAt(Page& page, long section, long row) {
        // This helper takes the section first, while forRow takes the row first, so the two are
        // swapped here. Scrolling without animation and laying out at once make the cell exist
        // before it is asked for. The result is null if the row has no cell or one of another
        // class, so callers check it before use.
        page.tableView->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, section), ui::TableViewScrollPosition::Top, false);
        page.tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<KRTBBSTopicPostDetailUITableViewCell>(
            page.tableView->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
    }
    // Gives an empty string when no toast is up. A toast stays for a while on the manual clock, so
    // tests that read two messages in a row advance the clock in between, or the second check
    // might still see the first message.
    std::string navigationToast() const {
        const auto current = ui::Toast::currentToast(*shell->rootNAVC->view());
        return current ? current->text() : std::string();
    }
    void signIn() { accounttest::signInCookies("球迷小王"); }
    // What the page's own bridge receives from its web page.
    static void pageCalls(Page& page, const std::string& handler, const Json& data) {
        // A handler call travels as a navigation to a special URL, the same way a script in the
        // page makes it. The run loop is then drained so that the handler has run by the time the
        // test looks at its effects.
        page.webView->navigateFromScript(ui::ScriptBridge::callURL(handler, data));
        fnd::RunLoop::main().runUntilIdle();
    }

    // Whole answers by page number, counted from 1.
    std::map<long, Json> pages;
    long maxPage = 3;
    Json hot = envelope(1, "", {{"list", Json::array()}});
    // The list of a comment answer is a single post, not an array as in the topic answers. Its pid
    // 900001 lies far from the 5001xx pids of the topic and the 70000x pids of the hot replies, so
    // a test can tell by the pid alone where the new reply was put.
    Json commentAnswer = envelope(1, "回复成功", {{"list", post(900001, 40, "新的回复")}});
    Json voteAnswer = envelope(1, "顶成功");
    // Holds each topic request, whatever its page, while gatedPage holds only one page number.
    // Zero in gatedPage and failingPage means none, since page numbers start at 1.
    bool gateTopic = false;
    long gatedPage = 0;
    long failingPage = 0;
    qvtest::ReplyGate topicGate;
};

// ---- The list ----

TEST_F(ForumTopicPageTest, TheFirstPageSplitsOffTheHeadPostAndAThumbnailOpensTheBrowser) {
    Json pictured = answer(1, 3, 3);
    // Slot 0 is the head post, so the pictures go to the first reply, which is row 0 of the list.
    pictured["data"]["list"][1]["img_list"] = {"http://img.qvcdn.quorvex.test/forum/p1.png",
                                               "http://img.qvcdn.quorvex.test/forum/p2.png",
                                               "http://img.qvcdn.quorvex.test/forum/p3.png"};
    pages[1] = pictured;
    const auto page = open();
    const auto first = requestsTo("/forum/post_list").front();
    EXPECT_EQ(first.param("order_type"), "");
    EXPECT_EQ(first.param("uid"), "");
    // Without a floor to jump to the parameter must be missing altogether, not sent empty, which
    // is why the key is counted here and not compared as a value.
    EXPECT_FALSE(first.params.count("post_position"));
    ASSERT_TRUE(page->headBbsPostModel);
    EXPECT_EQ(page->headBbsPostModel->pid, 500101);
    EXPECT_EQ(page->currentPid, 500101);
    // The answer held four posts; the head post was taken out and three replies are left. The last
    // of them is floor 4, which makes lastPid 500100 + 4 = 500104.
    EXPECT_EQ(page->topicPosts.size(), 3u);
    EXPECT_EQ(page->lastPid, 500104);
    EXPECT_EQ(page->tableView->numberOfSections(), 1);
    const auto cell = cellAt(*page, 0, 0);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->contentImageViews().size(), 3u);
    // The block gets the tapped view together with the whole row of views, and the browser's start
    // index follows from the view's place among them: the third view gives index 2.
    cell->imgTapBlock(cell->contentImageViews()[2], cell->contentImageViews());
    const auto browser = KRTPhotoBrowser::sharedInstance().shownBrowser();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->initialPageIndex(), 2);
    EXPECT_EQ(browser->photoAtIndex(2)->url(), "http://img.qvcdn.quorvex.test/forum/p3.png");
}

TEST_F(ForumTopicPageTest, FooterStatesFollowTheAnswers) {
    struct Case {
        long maxPage;
        int replies;
        bool separators;
        ui::RefreshState footer;
    };
    // The footer follows the page count: page 1 of 1 ends the list with or without replies, while
    // page 1 of 3 leaves it ready for more. The separators follow the replies instead, and go only
    // when there are none.
    const Case cases[] = {{1, 3, true, ui::RefreshState::NoMoreData}, {1, 0, false, ui::RefreshState::NoMoreData},
                          {3, 3, true, ui::RefreshState::Idle}};
    for (const auto& item : cases) {
        pages[1] = answer(1, item.maxPage, item.replies);
        const auto page = open();
        EXPECT_EQ(page->tableView->separatorStyle() != ui::TableViewCellSeparatorStyle::None, item.separators);
        EXPECT_EQ(ui::refreshFooter(*page->tableView)->state(), item.footer) << item.maxPage << " " << item.replies;
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
    // An empty second page: no more data, and the page stays at 2.
    pages[1] = answer(1, 3, 10);
    const auto page = open();
    page->loadMoreAction();
    // The three openings in the loop and the one after it made four requests, so the load-more is
    // the fifth. Page 2 has no entry and is answered empty with a max_page of 3, which shows that
    // an empty page ends the list even when the page count promises another.
    ASSERT_TRUE(waitForRequests("/forum/post_list", 5));
    settleLoads();
    EXPECT_EQ(page->currentPage, 2);
    EXPECT_EQ(ui::refreshFooter(*page->tableView)->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(page->topicPosts.size(), 10u);
}

TEST_F(ForumTopicPageTest, AFailedLoadMoreAsksForTheSamePageAgain) {
    const auto page = openWithTwoFullPages();
    failingPage = 2;
    page->loadMoreAction();
    // Request one was the opening, so the second is the failing load-more. The page number must
    // not move on with a failure, or the next try would ask for page 3 and the ten replies of page
    // 2 would be missing from the list.
    ASSERT_TRUE(waitForRequests("/forum/post_list", 2));
    settleLoads();
    EXPECT_EQ(page->currentPage, 1) << "kept only when the page arrives";
    failingPage = 0;
    page->loadMoreAction();
    ASSERT_TRUE(waitForRequests("/forum/post_list", 3));
    settleLoads();
    EXPECT_EQ(requestsTo("/forum/post_list").back().param("page"), "2");
    EXPECT_EQ(page->currentPage, 2);
    EXPECT_EQ(page->topicPosts.size(), 20u);
}

TEST_F(ForumTopicPageTest, APageAskedForBeforeARefreshNeitherBecomesTheHeadNorJoins) {
    const auto page = openWithTwoFullPages();
    // The end of the list asks for page 2, held; then a pull asks for the first page again.
    gatedPage = 2;
    page->loadMoreAction();
    // The page 2 request has to be on the host and held before the refresh starts; otherwise the
    // two could arrive in either order and the test would prove nothing.
    ASSERT_TRUE(qvtest::runUntil([&] { return topicGate.held() == 1; }));
    // The refreshed page has five replies where the old one had ten, so the size of the list tells
    // which answer it was built from.
    pages[1] = answer(1, 3, 5);
    page->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->topicPosts.size() == 5; }));
    // The late page 2 now arrives after the new first page. Joined to the list it would give 5 +
    // 10 = 15 posts, and treated as a first page it would make its first post, pid 500112, the
    // head. The checks below exclude both.
    topicGate.open();
    settleLoads();
    ASSERT_TRUE(page->headBbsPostModel);
    EXPECT_EQ(page->headBbsPostModel->pid, 500101);
    EXPECT_EQ(page->tableHeadView->module(), page->headBbsPostModel);
    EXPECT_EQ(page->topicPosts.size(), 5u);
    EXPECT_EQ(page->currentPage, 1);
}

TEST_F(ForumTopicPageTest, APageAskedForDuringARefreshJoinsOnlyTheListBeforeIt) {
    pages[3] = answer(3, 3, 10);
    const auto page = openWithTwoFullPages();
    page->loadMoreAction();
    // The list must stand at page 2 so that the next load-more asks for page 3, the one page that
    // will be held.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->currentPage == 2; }));
    // A refresh, and a load-more of the old list's third page before the refresh has answered;
    // the third page comes after the new first page.
    pages[1] = answer(1, 3, 5);
    gatedPage = 3;
    // The order matters: the load-more is issued while the refresh is still under way, so it
    // belongs to the old list although it was asked for after the refresh. Its page 3 would be
    // wrong behind the new first page, which must be followed by page 2.
    page->refreshAction();
    page->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return topicGate.held() == 1 && page->topicPosts.size() == 5; }));
    topicGate.open();
    settleLoads();
    EXPECT_EQ(page->topicPosts.size(), 5u);
    EXPECT_EQ(page->currentPage, 1);
}

TEST_F(ForumTopicPageTest, TheJumpHappensOnceAndAMissingFloorGoesToTheFirstReply) {
    pages[1] = answer(1, 3, 10);
    // With ten replies the page holds floors 2 to 11. Floor 4 is therefore on it and floor 99 is
    // not.
    for (const long floor : {4L, 99L}) {
        auto page = ui::ViewController::create<Page>();
        page->setTid(5001);
        // The floor has to be set before the push, because the first request already carries it as
        // post_position.
        page->setJumpToPosition(floor);
        push(page);
        ASSERT_TRUE(qvtest::runUntil([&] { return page->headBbsPostModel != nullptr; }));
        const auto asked = requestsTo("/forum/post_list").back();
        EXPECT_EQ(asked.param("post_position"), std::to_string(floor));
        EXPECT_EQ(asked.param("last_pid"), "");
        qvtest::advance(0.5);
        settle();
        // The stored floor is back to 0 half a second after the answer, so that a later refresh
        // has no jump left to repeat.
        EXPECT_EQ(page->position, 0);
        qvtest::advance(1);
        const auto shown = page->tableView->indexPathsForVisibleRows();
        ASSERT_FALSE(shown.empty());
        // Replies start at floor 2 in row 0, so floor 4 sits in row 4 - 2 = 2. The floor that was
        // not found falls back to row 0.
        EXPECT_EQ(shown.front().row, floor == 4 ? 2 : 0) << floor;
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
}

// The head post lays out (and grows) after the jump on a busy machine: the floor stays the first
// row in sight, until the user scrolls the list.
TEST_F(ForumTopicPageTest, AFloorJumpedToStaysInSightWhenTheHeadPostGrowsUntilTheUserScrolls) {
    pages[1] = answer(1, 3, 10);
    auto page = ui::ViewController::create<Page>();
    page->setTid(5001);
    page->setJumpToPosition(4);
    push(page);
    ASSERT_TRUE(qvtest::runUntil([&] { return page->headBbsPostModel != nullptr; }));
    qvtest::advance(0.5);
    settle();
    qvtest::advance(1);
    const auto firstRowShown = [&] {
        const auto shown = page->tableView->indexPathsForVisibleRows();
        return shown.empty() ? -1L : shown.front().row;
    };
    ASSERT_EQ(firstRowShown(), 2);
    // Where the floor's row lies in the list's own window.
    const auto floorTop = [&] {
        const long section = page->tableView->numberOfSections() - 1;
        return page->tableView->rectForRowAtIndexPath({section, 2}).origin.y - page->tableView->contentOffset().y;
    };
    const double jumpedTo = floorTop();
    // Stands in for a head page that finishes its layout late: it marks the page as loaded, gives
    // the web content a new height and runs the observer directly, so the growth happens at a
    // known moment and does not depend on the web page's own timing.
    const auto growHead = [&](double height) {
        page->isLoadFinsh = true;
        page->webView->scrollView()->setContentSize({page->view()->bounds().size.width, height});
        page->observeContentSize();
        settle();
    };
    growHead(1500);
    // The rows moved down in the content, so an unchanged place on screen means that the page
    // moved the content offset by the same amount.
    EXPECT_EQ(floorTop(), jumpedTo);
    // The start of a drag ends the hold on the floor. From here the offset itself must stay, even
    // though the second growth from 1500 to 2500 pushes the rows down under it.
    page->scrollViewWillBeginDragging(*page->tableView);
    const double offset = page->tableView->contentOffset().y;
    growHead(2500);
    EXPECT_EQ(page->tableView->contentOffset().y, offset) << "the user's place is left alone";
}

// Pictures of a reply's text and of its quote arrive after the rows were measured: each row
// takes its new height and holds what it shows, and the floor jumped to below them stays put.
TEST_F(ForumTopicPageTest, RowsGrowToPicturesArrivingAfterTheyWereMeasured) {
    const std::string tall = "http://img.qvcdn.quorvex.test/forum/tall.png";
    const std::string quoted = "http://img.qvcdn.quorvex.test/forum/quoted.png";
    // Shared, because the route handlers keep it and stay registered on the fixture's host after
    // the test body has ended. A gate on the stack would be gone by then.
    const auto pictureGate = std::make_shared<qvtest::ReplyGate>();
    const auto png = gfx::Image::filled(gfx::Color::red(), {40, 90}).pngData();
    for (const char* path : {"/forum/tall.png", "/forum/quoted.png"}) {
        plain.route("GET", path, [pictureGate, png](const auto&) {
            qvtest::Reply answer;
            answer.body.assign(png.begin(), png.end());
            answer.contentType = "image/png";
            return pictureGate->pass(answer);
        });
    }
    pages[1] = answer(1, 1, 3);
    // Row 0 carries a picture in its own text and row 1 carries one in the quoted post, so the two
    // ways in which a row's height depends on a picture are tried side by side. Row 2, the floor
    // jumped to, has none.
    pages[1]["data"]["list"][1]["message"] = "看 <img src=\"" + tall + "\"> 图";
    pages[1]["data"]["list"][2]["upost"] = post(500190, 30, "引用 <img src=\"" + quoted + "\"> 图");
    auto page = ui::ViewController::create<Page>();
    page->setTid(5001);
    page->setJumpToPosition(4);  // the last row: the rows above it stay in sight
    push(page);
    ASSERT_TRUE(qvtest::runUntil([&] { return page->headBbsPostModel != nullptr; }));
    qvtest::advance(0.5);
    settle();
    qvtest::advance(1);
    const auto& table = *page->tableView;
    const auto rowAt = [&](long row) { return table.rectForRowAtIndexPath({0, row}); };
    // The pictures are still held by the gate, so these are the heights of the rows without them.
    // The place of the third row is recorded on screen, not in the content, since it moves in the
    // content as the rows above it grow.
    const double measuredFirst = rowAt(0).size.height;
    const double measuredSecond = rowAt(1).size.height;
    const double floorTop = rowAt(2).origin.y - table.contentOffset().y;
    ASSERT_TRUE(qvtest::runUntil([&] { return pictureGate->held() == 2; }));
    pictureGate->open();
    // Waiting for the replies to leave the gate would be too early. The rows can only be compared
    // once both copies are on disk, and settleLoads then lets the work that follows the arrival
    // finish.
    ASSERT_TRUE(qvtest::runUntil([&] {
        return std::filesystem::exists(forum_pictures::copyPath(tall)) && std::filesystem::exists(forum_pictures::copyPath(quoted));
    }));
    settleLoads();

    const double width = table.frame().size.width;
    for (const long row : {0L, 1L}) {
        SCOPED_TRACE(row);
        const auto& reply = *page->topicPosts[static_cast<std::size_t>(row)];
        // The height is computed afresh with the copies present and compared with what the table
        // holds, so a table still using its earlier measurement fails here. The frame checks below
        // then make sure that the cell already on screen was moved and resized along with its row.
        EXPECT_EQ(rowAt(row).size.height, KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(reply, width));
        const auto cell = table.cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->frame().origin.y, rowAt(row).origin.y);
        EXPECT_EQ(cell->frame().size, rowAt(row).size);
    }
    // The picture is 90 high. Growth of more than 60 shows that the row made room for the picture
    // itself and did not just shift by a line or a margin.
    EXPECT_GT(rowAt(0).size.height, measuredFirst + 60);
    EXPECT_GT(rowAt(1).size.height, measuredSecond + 60);
    const auto first = std::dynamic_pointer_cast<KRTBBSTopicPostDetailUITableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    first->layoutIfNeeded();
    EXPECT_EQ(first->contentLabel()->frame().size.height,
              KRTBBSTopicPostDetailUITableViewCell::heightContentWithModule(*page->topicPosts[0], width));
    const auto second = std::dynamic_pointer_cast<KRTBBSTopicPostDetailUITableViewCell>(table.cellForRowAtIndexPath({0, 1}));
    second->layoutIfNeeded();
    const auto& quote = *page->topicPosts[1]->upost;
    const auto& box = *second->childView();
    // The quote box is measured 16 narrower than the row, so the same width has to be used here;
    // the full width could wrap the text differently and give another height.
    EXPECT_EQ(box.frame().size.height, KRTBBSReplyChildView::heightRowWithModule(quote, width - 16));
    EXPECT_EQ(box.contentLabel()->frame().size.height, KRTBBSReplyChildView::heightContentWithModule(quote, width - 16));
    // Both rows above the floor have grown, yet it sits where it was on screen: the offset took up
    // the sum of both growths.
    EXPECT_EQ(rowAt(2).origin.y - table.contentOffset().y, floorTop);
}

TEST_F(ForumTopicPageTest, TheOrderIsSentOnlyAfterTheFirstTap) {
    const auto page = open();
    page->refreshAction();
    ASSERT_TRUE(waitForRequests("/forum/post_list", 2));
    settleLoads();
    EXPECT_EQ(requestsTo("/forum/post_list").back().param("order_type"), "");
    // The field is emptied first so that the asc in the third request cannot be a value left over
    // from before and must come from the tap.
    page->orderby = "";
    page->ascTouch(page->tableHeadView->ascBtn());
    ASSERT_TRUE(waitForRequests("/forum/post_list", 3));
    settleLoads();
    EXPECT_EQ(requestsTo("/forum/post_list").back().param("order_type"), "asc");
}

TEST_F(ForumTopicPageTest, TheBoardLinkWaitsForTheFirstAnswerAndHotRepliesStayOnAnEmptyAnswer) {
    gateTopic = true;
    hot = envelope(1, "", {{"list", Json::array({post(700001, 9), post(700002, 12)})}});
    const auto page = open();
    ASSERT_TRUE(qvtest::runUntil([&] { return topicGate.held() == 1; }));
    // Before the first answer there is no post to take the board number from, so the tap must push
    // nothing. The same action after the answer opens board 12, the fid that post() puts into its
    // posts.
    page->rightViewAction();
    settle();
    EXPECT_EQ(top(), page);
    topicGate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->headBbsPostModel != nullptr; }));
    settleLoads();
    EXPECT_EQ(page->title(), "主题帖") << "no nav_title: the title stays";
    EXPECT_EQ(page->tableView->numberOfSections(), 2);
    EXPECT_TRUE(page->isHaveHotPosts);
    // Further topic requests skip the gate from here on. Only the hot list changes for the
    // refresh, and it comes back empty.
    gateTopic = false;
    hot = envelope(1, "", {{"list", Json::array()}});
    page->refreshAction();
    ASSERT_TRUE(waitForRequests("/forum/hot_post", 2));
    settleLoads();
    // A successful but empty hot answer leaves the earlier two replies in place, so the section
    // does not vanish on a refresh.
    EXPECT_EQ(page->hotPosts.size(), 2u);
    page->rightViewAction();
    settle();
    const auto board = std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->fid(), 12);
}

TEST_F(ForumTopicPageTest, AFailedTopicRequestShowsTheMappedText) {
    plain.route("GET", "/forum/post_list", [](const auto&) {
        qvtest::Reply cut;
        cut.body = "{}";
        // The body is cut before its first byte, which makes the transfer itself fail. A complete
        // body with unexpected content would take another path through the page. The toast's
        // wording is not compared, only that there is one.
        cut.truncateAfter = 0;
        return cut;
    });
    const auto page = open();
    EXPECT_FALSE(navigationToast().empty());
    EXPECT_TRUE(page->topicPosts.empty());
    EXPECT_FALSE(page->headBbsPostModel);
}

// ---- The head area and its page ----

TEST_F(ForumTopicPageTest, TheLocalPageOfTheHeadPost) {
    const auto page = open();
    setOnWiFi(true);
    const std::string message = "<p>文字</p><img alt=\"x\" src=\"http://img.qvcdn.quorvex.test/forum/p1.png\" width=\"9\">";
    // The picture's address moves to data-src and a local placeholder takes its place in src, so
    // showing the page does not fetch the picture by itself. The alt and width of the original tag
    // are gone and the page's own style is put in.
    const std::string placeholder =
        "<img src=\"newsPlacehold1@2x.png\" data-src=\"http://img.qvcdn.quorvex.test/forum/p1.png\" style=\"max-width:90%;\">";
    const std::string viewport =
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1, maximum-scale=1, minimum-scale=1, "
        "user-scalable=no\" />";
    const std::string day = page->createNewsHTML(message);
    // The bridge script has to start at position 0, ahead of anything from the post.
    EXPECT_EQ(day.find("<script type=\"text/javascript\">function connectQVBridge(callback)"), 0u) << day;
    // Matched as one unbroken string, so the order counts as much as the parts: viewport, script
    // library, style, then the post's text with its picture replaced.
    EXPECT_NE(day.find(viewport + "<script type=\"text/javascript\" src=\"js/jquery.min.js\"></script>"
                                  "<style>*{background:ffffff;color:#000000;}img{min-width:50px}</style><p>文字</p>" +
                       placeholder),
              std::string::npos)
        << day;
    // The two numbers are filled in when the page is built: first the picture setting, then
    // whether the device is on Wi-Fi. Either one being 1 makes the condition true. Setting 0 on
    // Wi-Fi gives 0==1||1==1 and setting 1 without Wi-Fi gives 1==1||0==1, as the night half
    // checks.
    EXPECT_NE(day.find("if(0==1||1==1)"), std::string::npos) << "on Wi-Fi, with the setting off";
    EXPECT_NE(day.find("bridge.callHandler('imageClick',{'foo':src})"), std::string::npos);
    EXPECT_NE(day.find("bridge.callHandler('imageFinish',{'foo':src})"), std::string::npos);

    SettingValues::shared().showImg = 1;
    setOnWiFi(false);
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    const std::string night = page->createNewsHTML(message);
    EXPECT_NE(night.find("<style>*{background:#18202E;color:#999999;}img{min-width:50px}</style>"), std::string::npos);
    EXPECT_NE(night.find("if(1==1||0==1)"), std::string::npos);

    AppConfig::sharedManager().havePicture = false;
    // With pictures off the result is compared whole: no scripts, no viewport and a fixed
    // background that ignores the night theme set above. The start of the picture tag, up to and
    // including its style attribute name, becomes iii, so no img element is left that could load
    // anything.
    EXPECT_EQ(page->createNewsHTML("<p>a</p><img style=\"w\" src=\"http://x/p.png\">"),
              "<style>*{background:#f9f9f9;}</style><p>a</p><iii=\"w\" src=\"http://x/p.png\">");
}

// Each row: a post that tries to bring a script of its own into the head page, which runs with
// the bridge into the app. The page's scripts are the page's own, whatever the post holds.
TEST_F(ForumTopicPageTest, APostBringsNoScriptIntoTheHeadPage) {
    const auto page = open();
    const auto scriptsOf = [](const std::string& html) {
        std::vector<std::string> found;
        // Source, text and base are joined into one string, so a page differs from the expected
        // one if a script is added, if one is changed, or if a relative source would resolve
        // against another address.
        for (const auto& script : ui::script::scriptsOfPage(html)) found.push_back(script.source + "|" + script.text + "|" + script.base);
        return found;
    };
    const auto own = scriptsOf(page->createNewsHTML("<p>正文</p>"));
    // Pins the number for a plain post. Without it, a parser that found nothing would make the
    // comparisons below pass on two empty lists.
    ASSERT_EQ(own.size(), 3u);
    // The forms differ in how an HTML parser reads them: comments that end early, raw text
    // elements, SVG and MathML content, and end tags hidden inside attribute values. The base
    // element adds no script, but it would change where the page's relative script source points,
    // which the joined base part catches.
    const std::vector<std::string> payloads = {
        "<!--> <script>steal()</script> -->",
        "<!-- --!><script>steal()</script> -->",
        "<svg><style><script>steal()</script></style></svg>",
        "<math><mtext><table><mglyph><style><img src=x onerror=steal()>",
        "<noscript><p title=\"</noscript><script>steal()</script>\"></noscript>",
        "<template><script>steal()</script></template>",
        "<style><script>steal()</script></style>",
        "<![CDATA[><script>steal()</script>]]>",
        "<?xml ><script>steal()</script>?>",
        "<base href=\"http://elsewhere.test/\"><p>正文</p>",
        "<textarea><script>steal()</script></textarea><title><script>steal()</script></title>",
        "<xmp><p title=\"</xmp><script>steal()</script>\"></xmp>",
    };
    for (const auto& payload : payloads) {
        EXPECT_EQ(scriptsOf(page->createNewsHTML(payload)), own) << payload;
    }
}

TEST_F(ForumTopicPageTest, TheButtonsSitUnderThePageAndThePoll) {
    Json poll{{"id", "9001"}, {"title", "MVP"}, {"list", Json::array({{{"id", "1"}, {"title", "甲"}, {"num", "3"}},
                                                                       {{"id", "2"}, {"title", "乙"}, {"num", "4"}}})}};
    // The poll comes in through the extra fields, next to special set to 1.
    pages[1] = answer(1, 1, 2, {{"special", 1}, {"poll_data", poll}});
    const auto page = open();
    ASSERT_TRUE(page->webView && page->voteView);
    // The height of the web view is only known once its page has loaded, and the poll and the
    // buttons are placed from it, so measuring earlier would compare unfinished positions.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    settle();
    const double web = page->webView->frame().maxY();
    EXPECT_NEAR(page->webView->frame().origin.y, page->tableHeadView->frame().size.height, 1e-9);
    EXPECT_LT(page->webView->frame().size.height, 2000);
    EXPECT_GT(page->voteView->frame().size.height, 0);
    // The buttons follow the web view, a gap of 8 and the poll. If the web view ended at 300 and
    // the poll were 120 high, they would start at 300 + 8 + 120 = 428. The head area then ends
    // with the buttons' lower edge.
    EXPECT_NEAR(page->supportButton->frame().origin.y, web + 8 + page->voteView->frame().size.height, 1e-9);
    EXPECT_NEAR(page->mainV->frame().size.height, page->supportButton->frame().maxY(), 1e-9);
    EXPECT_EQ(page->supportButton->currentTitle(), "12");
}

TEST_F(ForumTopicPageTest, LinksGoToTheRouterAndOnlyThePagesOwnLoadPasses) {
    const auto page = open();
    auto& web = *page->webView;
    const auto link = fnd::UrlRequest(*fnd::Url::parse("http://bbs.qv.quorvex.test/list.html?fid=12"));
    // False keeps the link from loading inside the head page; the address goes to the router
    // instead, which pushes the board page once the run loop has run.
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequestNavigationType(web, link, ui::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(page->isLinkClicked);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top()));
    EXPECT_FALSE(page->isLinkClicked) << "covered by the linked page, which only resets the mark";
    // A page opened by a link leaves the web view and its bridge in place, unlike the author's
    // page, which makes the topic page let go of its web view until it returns.
    EXPECT_TRUE(page->webView && page->bridge);
    const auto away = fnd::UrlRequest(*fnd::Url::parse("http://evil.quorvex.test/steal"));
    EXPECT_FALSE(page->webViewShouldStartLoadWithRequestNavigationType(web, away, ui::WebViewNavigationType::Other));
    const auto bridgeCall = fnd::UrlRequest(*fnd::Url::parse(ui::ScriptBridge::callURL("imageFinish", Json::object())));
    // Bridge calls arrive as navigations of type Other, just like the foreign address refused
    // above, so the address and not the type has to tell them apart.
    EXPECT_TRUE(page->webViewShouldStartLoadWithRequestNavigationType(web, bridgeCall, ui::WebViewNavigationType::Other));
    // Back from the linked page, the head page still answers.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(page->webView && page->bridge);
}

// A finger on the head post's page: the head menu comes with every tap, and the page still gets
// the tap, so a link opens through the router and a picture opens full screen (its menu goes).
TEST_F(ForumTopicPageTest, AFingerOnTheHeadPostReachesItsLinksAndPictures) {
    Json first = head();
    first["message"] = "<img src=\"http://img.qvcdn.quorvex.test/forum/p1.png\"><p>正文 <a href=\"http://bbs.qv.quorvex.test/"
                       "list.html?fid=12\">去板块</a></p>";
    pages[1] = answer(1, 1, 1);
    pages[1]["data"]["list"][0] = first;
    const auto page = open();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    settle();
    auto& web = *page->webView;
    // The text runs and the offsets from the script are in the web view's coordinates, while a tap
    // on the window needs window coordinates.
    const auto onScreen = [&](gfx::Point inPage) { return web.convertPointToView(inPage, shell->window); };
    // Finds a piece of text by exact match, so the wanted string must be a whole run as the page
    // laid it out. The result is empty when nothing matches, and it is looked up again for each
    // tap because the layout may have changed.
    const auto text = [&](const std::string& wanted) -> std::optional<gfx::Point> {
        for (const auto& run : web.visibleTextRuns())
            if (run.text == wanted) return run.frame.center();
        return std::nullopt;
    };

    const auto words = text("正文");
    ASSERT_TRUE(words);
    shell->window->tap(onScreen(*words));
    settle();
    EXPECT_TRUE(page->popupMenu && page->popupMenu->isVisible()) << "plain text opens the head menu";
    // Closed without animation, so this menu is gone before the next tap and cannot be mistaken
    // for one that a later tap opens.
    page->popupMenu->dismiss(false);

    const auto link = text("去板块");
    ASSERT_TRUE(link);
    shell->window->tap(onScreen(*link));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KRTBBSForumDetailViewController>(top()));
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();

    const std::string corner = web.stringByEvaluatingJavaScriptFromString(
        "var p=document.getElementsByTagName('img')[0];p.offsetLeft+','+p.offsetTop");
    const auto comma = corner.find(',');
    ASSERT_NE(comma, std::string::npos) << corner;
    // The script returns left and top joined by a comma. atof stops at the comma, so the first
    // call reads the left value and the second starts just after it. With 8,20 the tap lands at 18
    // and 30, ten points inside the picture's corner.
    const gfx::Point picture{std::atof(corner.c_str()) + 10, std::atof(corner.c_str() + comma + 1) + 10};
    shell->window->tap(onScreen(picture));
    // The tap reaches the app through the page's script and the bridge, so the browser appears
    // some turns of the run loop later and has to be waited for.
    ASSERT_TRUE(qvtest::runUntil([&] { return KRTPhotoBrowser::sharedInstance().shownUrl().has_value(); }));
    EXPECT_EQ(KRTPhotoBrowser::sharedInstance().shownUrl(), "http://img.qvcdn.quorvex.test/forum/p1.png");
    EXPECT_FALSE(page->popupMenu && page->popupMenu->isVisible()) << "the picture's tap takes the menu away";
}

TEST_F(ForumTopicPageTest, TheBridgeAndObserverComeBackAfterTheAuthorsPage) {
    const auto page = open();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
    settle();
    page->tableHeadView->iconTapBlock(page->tableHeadView->iconImage());
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<QVUserViewController>(top()));
    EXPECT_FALSE(page->webView) << "let go while the page is off screen";
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(page->webView);
    // Exactly one observer: none would leave the layout without news of the page's height, and two
    // would mean that coming back had added one on top of another.
    EXPECT_EQ(page->webView->contentSizeObserverCount(), 1u);
    EXPECT_EQ(page->webView->delegate().get(), static_cast<ui::WebViewDelegate*>(page.get()));
    // The picture handler: the head menu goes, the picture opens; the finish handler re-measures.
    page->mainViewTapAction(*page->mainV->gestureRecognizers().front());
    ASSERT_TRUE(page->popupMenu && page->popupMenu->isVisible());
    pageCalls(*page, "imageClick", {{"foo", "http://img.qvcdn.quorvex.test/forum/p1.png"}});
    EXPECT_FALSE(page->popupMenu->isVisible());
    EXPECT_EQ(KRTPhotoBrowser::sharedInstance().shownUrl(), "http://img.qvcdn.quorvex.test/forum/p1.png");
    const double before = page->supportButton->frame().origin.y;
    pageCalls(*page, "imageFinish", {{"foo", "x"}});
    settle();
    // The finish handler measures again, but the content is the same, so the buttons must not
    // move. A layout that added to its last result instead of starting over would shift them.
    EXPECT_EQ(page->supportButton->frame().origin.y, before) << "measured again to the same content";
}

// ---- Replying ----

TEST_F(ForumTopicPageTest, SendGuardsAndThePartsOfAReplyWithPictures) {
    const auto page = open();
    page->sendReply("你好", {});
    EXPECT_EQ(navigationToast(), "请登录后再操作");
    qvtest::advance(5);
    signIn();
    page->sendReply("", {});
    EXPECT_EQ(navigationToast(), "没有输入内容");
    qvtest::advance(5);
    // Both refusals happened before anything was sent, first for the missing login and then for
    // the empty text.
    EXPECT_EQ(requestsFor("/forum/comment"), 0u);

    std::vector<gfx::Image> pictures;
    for (int index = 0; index < 4; ++index) pictures.push_back(gfx::Image::filled(gfx::Color::blue(), {3, 3}));
    page->sendReply("加油", pictures);
    ASSERT_TRUE(waitForRequests("/forum/comment", 1));
    settleLoads();
    const auto sent = requestsTo("/forum/comment").front();
    EXPECT_EQ(sent.param("tid"), "5001");
    EXPECT_EQ(sent.param("replay_id"), "500101") << "without a choice the head post is answered";
    EXPECT_EQ(sent.param("content"), "加油");
    ASSERT_EQ(sent.files.size(), 4u);
    for (std::size_t index = 0; index < 4; ++index) {
        // The four files share one field name with brackets and are told apart only by their file
        // names, numbered from 0 in the order of the pictures.
        EXPECT_EQ(sent.files[index].name, "post_pic[]");
        EXPECT_EQ(sent.files[index].fileName, "imgS" + std::to_string(index) + ".jpg");
        // The bytes are PNG whatever the file name's ending says. The signature starts with one
        // byte that is not a letter, so the letters PNG are read from position 1.
        EXPECT_EQ(sent.files[index].content.substr(1, 3), "PNG");
    }
    EXPECT_EQ(navigationToast(), "回复成功");
    EXPECT_EQ(page->topicPosts.front()->pid, 900001) << "on top of 最新跟帖";
}

TEST_F(ForumTopicPageTest, EveryOutcomeButAcceptanceKeepsTheTextAndPicturesInTheBar) {
    qvtest::Reply cut;
    cut.body = "{}";
    cut.truncateAfter = 0;
    struct Case {
        const char* outcome;
        bool signedIn;
        std::string text;
        qvtest::Reply reply;
        bool kept;
    };
    // The row without a login must stay first: signing in lasts for the rest of the test, and no
    // later row signs out.
    const std::vector<Case> cases = {
        {"no login", false, "加油", qvtest::Reply::json(commentAnswer.dump()), true},
        {"empty text", true, "", qvtest::Reply::json(commentAnswer.dump()), true},
        {"refused", true, "加油", qvtest::Reply::json(envelope(0, "回复太快了").dump()), true},
        {"not a dictionary", true, "加油", qvtest::Reply::json("[]"), true},
        {"transfer failed", true, "加油", cut, true},
        {"accepted", true, "加油", qvtest::Reply::json(commentAnswer.dump()), false},
    };
    const auto page = open();
    const auto& bar = page->inputBox;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.outcome);
        if (row.signedIn) signIn();
        // The route is replaced for each row, and the handler holds its own copy of that row's
        // reply.
        plain.route("*", "/forum/comment", [reply = row.reply](const auto&) { return reply; });
        bar->textView()->setText(row.text);
        bar->addPictures({forumtest::plainPicture(20, 20), forumtest::plainPicture(30, 30)});
        bar->send();
        settleLoads();
        EXPECT_EQ(bar->imageViewArray().size(), row.kept ? 2u : 0u);
        EXPECT_EQ(bar->textView()->text(), row.kept ? row.text : std::string());
        // Kept pictures are removed by hand so that the next row starts from none. Otherwise its
        // two would be added to those of the row before and the count of 2 would be wrong.
        bar->clearImageViews();
        qvtest::advance(5);
    }
    // Six rows but four requests: the missing login and the empty text stop before sending, while
    // the refused, malformed, failed and accepted ones reach the host. The last carries just its
    // own two pictures.
    ASSERT_EQ(requestsTo("/forum/comment").size(), 4u);
    EXPECT_EQ(requestsTo("/forum/comment").back().files.size(), 2u);
}

TEST_F(ForumTopicPageTest, RepliesBeforeTheFirstPageAndAfterAPullKeepTheTopic) {
    signIn();
    gateTopic = true;
    const auto page = open();
    ASSERT_TRUE(qvtest::runUntil([&] { return topicGate.held() == 1; }));
    page->sendReply("抢沙发", {});
    ASSERT_TRUE(waitForRequests("/forum/comment", 1));
    EXPECT_EQ(requestsTo("/forum/comment").back().param("tid"), "5001");
    // No head post is known yet, so there is nothing to fall back on and the field goes out empty.
    // The topic number does not depend on the answer, since it was set before the push.
    EXPECT_EQ(requestsTo("/forum/comment").back().param("replay_id"), "");
    topicGate.open();
    settleLoads();
}

TEST_F(ForumTopicPageTest, ANewReplyGoesToTheSectionOfTheChosenRow) {
    signIn();
    hot = envelope(1, "", {{"list", Json::array({post(700001, 9)})}});
    const auto page = open();
    ASSERT_EQ(page->tableView->numberOfSections(), 2);
    const auto hotCell = cellAt(*page, 0, 0);
    ASSERT_TRUE(hotCell);
    hotCell->replyTouchBlock(hotCell->replyButton());
    EXPECT_EQ(page->currentPid, 700001);
    EXPECT_EQ(page->replyPlaceholder(), "对作者9进行回复");
    page->sendReply("同意", {});
    // With one hot reply, section 0 is the hot list and section 1 the topic's. The choice was made
    // in section 0, so the new reply joins the hot list, which grows from 1 to 2.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->hotPosts.size() == 2; }));
    EXPECT_EQ(page->hotPosts.front()->pid, 900001);
    EXPECT_EQ(requestsTo("/forum/comment").back().param("replay_id"), "700001");

    const auto newest = cellAt(*page, 1, 0);
    ASSERT_TRUE(newest);
    newest->replyTouchBlock(newest->replyButton());
    page->sendReply("也同意", {});
    // Three replies plus this one make four. The first reply is not among them: had it been added
    // to both lists, the size would pass 4 here and the wait would fail.
    ASSERT_TRUE(qvtest::runUntil([&] { return page->topicPosts.size() == 4; }));
    EXPECT_EQ(page->topicPosts.front()->pid, 900001);
}

// ---- Actions and menus ----

TEST_F(ForumTopicPageTest, TheThreeMenusAndThePostTheyActOn) {
    Json quoting = answer(1, 3, 2);
    // Slot 1 is row 0, so row 0 has a quote with a pid of its own, 400001, while row 1 has none.
    // The menus can then be told apart by the post they act on.
    quoting["data"]["list"][1]["upost"] = post(400001, 1, "被引用的话");
    pages[1] = quoting;
    const auto page = open();
    page->mainViewTapAction(*page->mainV->gestureRecognizers().front());
    EXPECT_EQ(page->popupMenu->titles(), (std::vector<std::string>{"顶", "踩", "举报"}));
    cellAt(*page, 0, 1);  // the tapped row is on screen
    page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(1, 0));
    const auto rowMenu = ui::PopupMenu::shownMenu();
    ASSERT_TRUE(rowMenu);
    EXPECT_EQ(rowMenu->titles(), (std::vector<std::string>{"顶", "踩", "回复", "分享", "复制", "语音播放", "举报"}));
    EXPECT_FALSE(page->popupMenu->isVisible());
    ASSERT_TRUE(rowMenu->chooseItemWithTitle("复制"));
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), "回复内容");
    EXPECT_EQ(navigationToast(), "剪切成功");

    // The quote menu acts on the quoted post until the menu has gone.
    const auto quotingCell = cellAt(*page, 0, 0);
    ASSERT_TRUE(quotingCell && quotingCell->childView());
    // The tap goes to the quote box inside the cell, not to the row. The page has to remember both
    // the quoted post and the row it lies in.
    quotingCell->childViewsTapBlock(*quotingCell->childView()->gestureRecognizers().front());
    EXPECT_EQ(page->childPostModel->pid, 400001);
    EXPECT_EQ(page->indexPath, ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(ui::PopupMenu::shownMenu()->chooseItemWithTitle("回复"));
    EXPECT_EQ(page->currentPid, 400001);
    EXPECT_TRUE(page->childPostModel) << "the action runs before the disappear notice";
    // The quoted post is cleared by the menu's disappear notice, which comes after the fade.
    // Clearing it sooner would make the chosen action fall on the row's own post.
    qvtest::advance(ui::PopupMenu::kFadeDuration);
    EXPECT_FALSE(page->childPostModel);

    // Without a visible cell or a quote, only "回复" and "举报" do something.
    page->indexPath = ui::IndexPath::forRow(30, 0);
    page->actionCopyPressed();
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), "回复内容");
    page->actionReportPressed();
    settle();
    const auto report = std::dynamic_pointer_cast<ReportViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->bbsPostModel());
}

TEST_F(ForumTopicPageTest, VotesRaiseTheCountAndOnlyReplyButtonsAskForALogin) {
    const auto page = open();
    page->supportTouch();
    ASSERT_TRUE(waitForRequests("/forum/post_up_down", 1));
    settleLoads();
    page->supportTouch();
    ASSERT_TRUE(waitForRequests("/forum/post_up_down", 2));
    settleLoads();
    // Two accepted votes raise the head post's 12 to 14. The count goes up on the page itself,
    // since the vote answer carries no number.
    EXPECT_EQ(page->supportButton->currentTitle(), "14");
    EXPECT_EQ(requestsTo("/forum/post_up_down").back().param("pid"), "500101");
    EXPECT_EQ(requestsTo("/forum/post_up_down").back().param("do"), "support");

    // Status -1 is the answer for a missing login. The same answer is used for the head button and
    // the reply button below, so the difference in what follows comes from the button and not from
    // the host.
    voteAnswer = envelope(-1, "请先登录");
    page->opposeTouch();
    ASSERT_TRUE(waitForRequests("/forum/post_up_down", 3));
    settleLoads();
    EXPECT_EQ(top(), page) << "the head post buttons push no login page";
    // A refused vote leaves the count at the 1 that post() gave it.
    EXPECT_EQ(page->opposeButton->currentTitle(), "1");
    const auto cell = cellAt(*page, 0, 0);
    cell->opposeTouchBlock(cell->opposeButton());
    ASSERT_TRUE(waitForRequests("/forum/post_up_down", 4));
    settleLoads();
    EXPECT_TRUE(std::dynamic_pointer_cast<UserLoginViewController>(top()));
}

TEST_F(ForumTopicPageTest, TheFavouriteDecidesByItsTitleAndThePollIsReplacedOnlyOnSuccess) {
    Json poll{{"id", "9001"}, {"title", "MVP"}, {"list", Json::array({{{"id", "1"}, {"title", "甲"}, {"num", "3"}},
                                                                       {{"id", "2"}, {"title", "乙"}, {"num", "4"}}})}};
    pages[1] = answer(1, 1, 1, {{"special", 1}, {"poll_data", poll}});
    Json favourite = envelope(1, "收藏成功");
    // The handlers refer to the local answers and read them at the time of the request, so
    // assigning pollAnswer further down changes what the next poll request gets.
    plain.route("GET", "/favorite/add", [&](const auto&) { return qvtest::Reply::json(favourite.dump()); });
    plain.route("GET", "/favorite/del", [&](const auto&) { return qvtest::Reply::json(envelope(1, "取消成功").dump()); });
    Json pollAnswer = envelope(0, "您已经投过票了");
    plain.route("POST", "/forum/poll", [&](const auto&) { return qvtest::Reply::json(pollAnswer.dump()); });
    const auto page = open();
    const auto button = page->tableHeadView->collectionBtn();
    page->tableHeadView->collectTouchBlock(button);
    ASSERT_TRUE(waitForRequests("/favorite/add", 1));
    settleLoads();
    EXPECT_EQ(button->currentTitle(), "已收藏");
    EXPECT_EQ(page->isFav, 1);
    EXPECT_EQ(requestsTo("/favorite/add").front().param("idtype"), "tid");
    EXPECT_EQ(requestsTo("/favorite/add").front().param("title"), "主题标题");
    // The same block is called again. Since the title now reads 已收藏, the second tap takes the
    // topic out of the favourites, and the title goes back to 收藏.
    page->tableHeadView->collectTouchBlock(button);
    ASSERT_TRUE(waitForRequests("/favorite/del", 1));
    settleLoads();
    EXPECT_EQ(button->currentTitle(), "收藏");

    qvtest::advance(5);
    page->voteView->forumVoteAction(nullptr, {"2"});
    ASSERT_TRUE(waitForRequests("/forum/poll", 1));
    settleLoads();
    EXPECT_EQ(requestsTo("/forum/poll").front().param("options[0]"), "2");
    EXPECT_EQ(navigationToast(), "您已经投过票了");
    // The refused vote answer has no poll in it, so the old numbers must stay: 3 for the first
    // option.
    EXPECT_EQ(page->voteView->newsVoteModels.data.front().list.front().num, "3");
    // The new poll differs only in the first option's count, 4 instead of 3, so seeing 4
    // afterwards means the poll was replaced by the one from the answer.
    Json after = poll;
    after["list"][0]["num"] = "4";
    pollAnswer = envelope(1, "投票成功", after);
    page->voteView->forumVoteAction(nullptr, {"1"});
    ASSERT_TRUE(waitForRequests("/forum/poll", 2));
    settleLoads();
    EXPECT_EQ(page->voteView->newsVoteModels.info, "forumVote");
    EXPECT_EQ(page->voteView->newsVoteModels.data.front().list.front().num, "4");
}

TEST_F(ForumTopicPageTest, ReadAloudStopsWhileReadingAndSharingCarriesTheMarkedPictureAndLink) {
    const auto page = open();
    cellAt(*page, 0, 0);
    page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(ui::PopupMenu::shownMenu() && ui::PopupMenu::shownMenu()->chooseItemWithTitle("语音播放"));
    // The reading state is checked after the run loop has been drained, both after starting and
    // after stopping, so that work queued by the menu action has run.
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(IFlyMSCManager::sharedManager()->currentSpeedState());
    page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(ui::PopupMenu::shownMenu());
    // The sixth entry of the row menu changes its title while reading is under way; the other
    // tests see 语音播放 in the same place.
    EXPECT_EQ(ui::PopupMenu::shownMenu()->titles()[5], "停止播放");
    ui::PopupMenu::shownMenu()->chooseItemWithTitle("停止播放");
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(IFlyMSCManager::sharedManager()->currentSpeedState());

    page->tableHeadView->shareTouchBlock(page->tableHeadView->shareBtn());
    auto& share = kit::ShareService::shared();
    // Picks the platform without a user. The block before it only brings up the choice, so no
    // share call exists until a platform has been selected.
    ASSERT_TRUE(share.selectPlatformForTesting(kit::kSharePlatformWeChatSession));
    settle();
    ASSERT_FALSE(share.shareCalls().empty());
    const auto& object = std::get<kit::ShareWebPageObject>(share.shareCalls().back().message.object);
    EXPECT_EQ(object.webpageUrl, "http://bbs.qv.quorvex.test/mobile/topic.html?tid=5001#from_ios");
    EXPECT_EQ(object.title, "主题标题");
    const auto& picture = std::get<gfx::Image>(object.thumbImage);
    // The thumbnail is an image made as wide as the page's view, not an address; std::get throws
    // if the object holds another kind.
    EXPECT_EQ(picture.size().width, page->view()->bounds().size.width) << picture.size().height;
}

TEST_F(ForumTopicPageTest, RenderedDayAndNight) {
    Json poll{{"id", "9001"}, {"title", "MVP"}, {"list", Json::array({{{"id", "1"}, {"title", "甲"}, {"num", "3"}},
                                                                       {{"id", "2"}, {"title", "乙"}, {"num", "4"}}})}};
    Json rich = answer(1, 1, 3, {{"special", 1}, {"poll_data", poll}});
    rich["data"]["list"][1]["upost"] = post(400001, 1, "被引用的话");
    rich["data"]["list"][2]["img_list"] = {"http://img.qvcdn.quorvex.test/forum/p1.png", "http://img.qvcdn.quorvex.test/forum/p2.png"};
    pages[1] = rich;
    hot = envelope(1, "", {{"list", Json::array({post(700001, 9)})}});
    // Each theme is set before its page is opened, so the page is built in that theme from the
    // start and not switched while on screen.
    for (const bool night : {false, true}) {
        ui::ThemeManager::sharedManager().setCurrentTheme(night ? ui::kThemeNight : ui::kThemeNormal);
        const auto page = open();
        ASSERT_TRUE(qvtest::runUntil([&] { return page->isLoadFinsh; }));
        settle();
        // The poll's end, both sections, a quote and thumbnails in view.
        page->tableView->setContentOffset({0, page->mainV->frame().size.height - 160});
        settle();
        page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 0));
        ASSERT_TRUE(ui::PopupMenu::shownMenu());
        forumtest::renderPicture(shell->window, night ? "forum-topic-night.png" : "forum-topic-day.png");
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
