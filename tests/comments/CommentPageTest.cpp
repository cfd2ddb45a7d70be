// The comment page against a loopback comment server: what it loads per page option and comment
// version, follow-up pages, the empty state, the jump to a comment, failed loads, the rows'
// avatar taps and the share link.

#include "tests/comments/CommentPageFixture.h"

#include "account/QVUserViewController.h"
#include "comments/CommentRowActions.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/IndexPath.h"

namespace {

using commentpage::CommentPageTest;
using commentpage::comment;
using qvtest::Reply;

// Opens one page per case on the same server and compares the comment requests made since the case
// began with the paths the case lists.
TEST_F(CommentPageTest, LoadsWhatTheOptionAndTheCommentVersionAsk) {
    // Empty paths mean that no comment request may be made at all; a null file skips the check of
    // the file parameter.
    struct Case {
        std::int64_t option;
        long long version;
        std::vector<std::string> paths;
        const char* file;
    } cases[] = {
        {CommentTool::kOptionReport, 1, {"/mobile/hot.php", "/json_cache.php"}, "m-1"},
        {CommentTool::kOptionJijin, 2, {"/json/m/1_hot.htm", "/json/m/1_count.htm", "/json/m/1_2.htm"}, nullptr},
        {CommentTool::kOptionReplay, 1, {"/mobile/hot.php", "/json_cache.php"}, "m-1-luxiang"},
        {CommentTool::kOptionComment, 1, {}, nullptr},
        {CommentTool::kOptionLive, 2, {}, nullptr},
    };
    server.route("GET", "/json/m/1_count.htm", [](const auto&) { return Reply::json(R"({"all_num":"260","root_num":"250"})"); });
    server.route("GET", "/json/m/1_2.htm", [](const auto&) { return Reply::json(R"([{"id":"7","content":"x"}])"); });
    for (const auto& c : cases) {
        // The server's log keeps growing over the cases, so only the entries from this index on
        // belong to the current one.
        const std::size_t before = server.requests().size();
        AppConfig::sharedManager().commentVersion = c.version;
        // A new engine keeps the lists of the last case out of this one. It has to be in place
        // before openPage, which hands the member to the page.
        tool = CommentTool::create();
        tool->commentFilenameJijin = "m-1";
        tool->commentFilenameLuxiang = "m-1-luxiang";
        auto page = openPage(c.option);
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        std::vector<std::string> asked;
        const auto requests = server.requests();
        for (std::size_t i = before; i < requests.size(); ++i) {
            const std::string& path = requests[i].path;
            // Requests for anything else are left out. The prefix "/json" covers both
            // "/json_cache.php" of version 1 and the "/json/m/" paths of version 2.
            if (path.rfind("/json", 0) == 0 || path.rfind("/mobile", 0) == 0) asked.push_back(path);
        }
        // std::includes needs both ranges sorted; sorting also makes the order in which the
        // requests arrived irrelevant.
        std::sort(asked.begin(), asked.end());
        auto expected = c.paths;
        std::sort(expected.begin(), expected.end());
        // The first pages; a short list may bring follow-up pages after them.
        EXPECT_TRUE(std::includes(asked.begin(), asked.end(), expected.begin(), expected.end()))
            << "option " << c.option << " version " << c.version;
        // An empty expectation is included in any list, so the check above can't fail for it and
        // this one does the work. The message reads asked.front() only on failure, when the list
        // has an entry.
        if (expected.empty()) EXPECT_TRUE(asked.empty()) << asked.front();
        if (c.file) EXPECT_EQ(server.lastRequest("/json_cache.php")->param("file"), c.file);
        nav->popToRootViewControllerAnimated(false);
    }
}

// One comment per answer never fills a table 3000 points high, so the page goes on asking until
// its own limit stops it.
TEST_F(CommentPageTest, AShortListOnATallTableLoadsAtMostSevenMorePages) {
    window->setFrame({0, 0, 375, 3000});
    nav->view()->setFrame({0, 0, 375, 3000});
    serveNewestPages(1, 100);
    auto page = openPage(CommentTool::kOptionReport);
    // Follow-up pages are asked for one after another, so the wait names the eighth request as
    // well as the end of the loads.
    ASSERT_TRUE(qvtest::runUntil([&] { return newestRequests() >= 8 && qvtest::loadsHaveEnded(); }));
    // One first page plus seven follow-ups, which is why requestCommentCount below is 7 and not 8.
    // Each answer brings one new id, hence eight comments.
    EXPECT_EQ(newestRequests(), 8u);
    EXPECT_EQ(page->requestCommentCount, 7);
    EXPECT_EQ(tool->commentJijing.size(), 8u);
}

// The same tall table and short answers as in the test above, so the single request here comes
// from the replay option and not from a filled table.
TEST_F(CommentPageTest, AReplayItemLoadsNoFollowUpsAndIgnoresAFailedHotRequest) {
    window->setFrame({0, 0, 375, 3000});
    nav->view()->setFrame({0, 0, 375, 3000});
    serveNewestPages(1, 100);
    // The hot list fails while the newest list succeeds: the newest comment must still arrive and
    // no toast may appear.
    server.route("GET", "/mobile/hot.php", [](const auto&) { return Reply::text("broken", 500); });
    auto page = openPage(CommentTool::kOptionReplay);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(newestRequests(), 1u);
    EXPECT_EQ(tool->commentLuxiang.size(), 1u);
    EXPECT_EQ(toast(), "");
}

TEST_F(CommentPageTest, AnEmptyNewestListSaysSoAndHidesTheFooter) {
    // A hot comment is present on purpose: the empty text has to depend on the newest list alone.
    serveHot({comment("9", "热评者")});
    serveNewestPages(0, 0);
    auto page = openPage(CommentTool::kOptionReport);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    qvtest::advance(0.3);
    EXPECT_EQ(backgroundText(*page), "暂无评论!");
    EXPECT_TRUE(ui::refreshFooter(*page->tableView)->isHidden());
    // Section 0 holds the hot comments, so its row stays even though the empty text is shown.
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 1);
}

// The ids are flattened depth first, each comment before its replies, while the floor is an index
// among the top-level comments only.
TEST_F(CommentPageTest, TheJumpFindsTheCommentOrTheCommentHoldingIt) {
    auto page = ui::ViewController::create<KRTCommentViewController>();
    const fnd::Json deep = {{"id", "31"}, {"content", "c"}, {"children", {{{"id", "32"}, {"content", "d"},
                                                                           {"children", {{{"id", "33"}, {"content", "e"}}}}}}}};
    const NeiyeCommentList list = {comment("10", "a"), BaseObject::create<NeiyeCommentObj>(deep), comment("20", "b")};
    EXPECT_EQ(KRTCommentViewController::discussIdsFromArray(list), (std::vector<std::string>{"10", "31", "32", "33", "20"}));
    struct Case {
        // Id 33 sits two levels below 31, the second top-level comment, so its floor is 1. Id 20
        // is fifth in the flat list but third at the top level, so it gives 2. The unknown id 99
        // falls back to 0, the same answer as for the first comment.
        std::int64_t showId;
        std::int64_t index;
    } cases[] = {{10, 0}, {20, 2}, {31, 1}, {33, 1}, {99, 0}};
    for (const auto& c : cases) {
        page->setShowId(c.showId);
        EXPECT_EQ(page->floorFromArray(list), c.index) << c.showId;
    }
}

// Follows the engine's jump flag: it stays set while there is no newest row to go to, and is
// cleared by the delayed jump once rows exist, even when the page was popped in between.
TEST_F(CommentPageTest, TheJumpWaitsForItsRowThenEndsAndTheDelayedJumpReleasesAPoppedPage) {
    serveNewestPages(0, 0);
    tool->scrollToAssignCommentPosition = true;
    auto page = openPage(CommentTool::kOptionReport);
    page->setShowId(5);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    qvtest::advance(0.6);
    EXPECT_TRUE(tool->scrollToAssignCommentPosition) << "no newest row yet";

    // The list is put straight into the shared engine without a request; the reload then lets the
    // page see rows and schedule its jump.
    tool->commentJijing = {comment("4", "a"), comment("5", "b")};
    page->reloadTableView();
    // Taken before the pop. Once the stack and the local pointer have let go, only the pending
    // jump can keep the page alive.
    const std::weak_ptr<KRTCommentViewController> weak = page;
    nav->popViewControllerAnimated(false);
    page.reset();
    EXPECT_FALSE(weak.expired()) << "the delayed jump holds the page";
    qvtest::advance(0.6);
    EXPECT_FALSE(tool->scrollToAssignCommentPosition);
    // The flag is cleared before the page is let go, so the release gets more time of its own.
    qvtest::advance(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(CommentPageTest, AFailedLoadToastsByItsErrorOnlyWhileOnScreen) {
    // This option loads no comments by itself, so the errors handed in below are the only ones the
    // page sees.
    auto page = openPage(CommentTool::kOptionComment);
    struct Case {
        std::optional<std::string> description;
        bool onScreen;
        const char* toast;
    } cases[] = {
        {"The request timed out. 请求超时", true, "您的网络不给力"},
        {"The Internet connection appears to be offline.", true, "您的网络不给力"},
        {"服务器出错", true, "服务器出错"},
        {"", true, "请求失败"},
        {"404 Not Found", true, ""},
        {std::nullopt, true, ""},
        {"服务器出错", false, ""},
    };
    for (const auto& c : cases) {
        // Without the reset a toast from the case before could satisfy this one, or spoil a case
        // that expects none.
        ui::Toast::resetForTesting();
        page->viewShow = c.onScreen;
        std::optional<fnd::Error> error;
        if (c.description) error = fnd::Error{"test", 1, *c.description};
        page->requestFailWithError(error);
        EXPECT_EQ(toast(), c.toast) << c.description.value_or("<none>");
    }
}

TEST_F(CommentPageTest, AnAvatarTapOpensTheAuthorsUserPageAsAVisitor) {
    serveNewestPages(0, 0);
    auto page = openPage(CommentTool::kOptionComment);
    struct Case {
        const char* userid;
        const char* muid;
        bool alternativeHost;
        const char* userId;
        const char* platform;
    } cases[] = {
        {"20001", "0", false, "20001", "bbs"},
        {"0", "301", false, "301", "mobile"},
        {"20001", "0", true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        AppConfig::sharedManager().urlIsM245 = c.alternativeHost;
        auto author = BaseObject::create<NeiyeCommentObj>(
            fnd::Json{{"id", "1"}, {"username", "a"}, {"userid", c.userid}, {"m_uid", c.muid}, {"content", "x"}});
        tool->commentJijing = {author};
        // The newest comments are in section 1. The cell is asked for directly from the page, so
        // no layout pass is needed before the tap.
        auto shown = page->tableViewCellForRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 1));
        std::dynamic_pointer_cast<QVCommentsTableViewCell>(shown)->iconTap();
        const auto user = std::dynamic_pointer_cast<QVUserViewController>(nav->topViewController());
        if (!c.userId) {
            EXPECT_FALSE(user);
            continue;
        }
        ASSERT_TRUE(user) << c.userid;
        EXPECT_EQ(user->userId(), c.userId);
        EXPECT_EQ(user->platform(), c.platform);
        EXPECT_FALSE(user->isOwner());
        // Back to the comment page, so that the next case can't find this user page on top; the
        // case that expects none relies on it.
        nav->popViewControllerAnimated(false);
    }
    // The setting belongs to the whole process and would change avatar taps in later tests.
    AppConfig::sharedManager().urlIsM245 = false;
}

// A plain test without the fixture: shareURL works on the address text and the settings, so
// neither page nor server is involved.
TEST(CommentShareLinkTest, ArticlesShareTheirWebAddressOthersLoseTheAppFolder) {
    AppConfig::sharedManager().urlHtm = "html";
    struct Case {
        const char* address;
        bool article;
        const char* shared;
    } cases[] = {
        {"http://www.qv.quorvex.test/news/ios/2026/1.html", true, "http://www.qv.quorvex.test/news/web/2026/1.htm"},
        {"http://www.qv.quorvex.test/m/ios/v/2.html", false, "http://www.qv.quorvex.test/v/2.htm"},
        {"http://www.qv.quorvex.test/m/ios/v/3.html", true, "http://www.qv.quorvex.test/m/web/v/3.htm"},
        {"", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(comment_rows::shareURL(c.address, c.article), c.shared) << c.address;
    // Puts the process-wide extension setting to "htm" for the tests that follow.
    AppConfig::sharedManager().urlHtm = "htm";
}

TEST_F(CommentPageTest, AnswersArrivingAfterThePageWentAwayChangeNothing) {
    server.route("GET", "/json_cache.php", [](const auto&) {
        Reply reply = Reply::json(R"({"list":[{"id":"1","content":"晚到"}],"info":{"all_num":"1","pageno":0}})");
        // The delay keeps the answer away until the page has been popped and released below.
        reply.delaySeconds = 0.3;
        return reply;
    });
    auto page = openPage(CommentTool::kOptionReport);
    // Checked while the request is still waiting for its answer: after the pop and the reset no
    // owner may be left.
    const std::weak_ptr<KRTCommentViewController> weak = page;
    nav->popViewControllerAnimated(false);
    page.reset();
    EXPECT_TRUE(weak.expired()) << "requests hold the page weakly";
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // The fixture still owns the engine, so the late answer has somewhere to go although the page
    // is gone.
    EXPECT_EQ(tool->commentJijing.size(), 1u) << "the engine keeps the list for its owner";
}

}  // namespace

// The comment page's rows open the shared comment menus: the row menu's items on a selected
// row, and "回复" making that comment the reply target in the page's own bar.
TEST_F(CommentPageTest, ASelectedRowOpensTheRowMenuAndItsReplyTargetsThePagesBar) {
    serveNewestPages(0, 0);
    auto page = openPage(CommentTool::kOptionComment);
    const auto author = comment("7", "江边看球", "这球踢得漂亮");
    // Filled in by hand, since this page option asks the server for no comments; reload and layout
    // then bring the row into the table before it is selected.
    tool->commentJijing = {author};
    page->tableView->reloadData();
    window->layoutIfNeeded();
    page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 1));
    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> titles;
    for (const auto& item : menu.menuItems()) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"顶", "踩", "复制", "回复", "分享", "语音播放", "举报"}));
    // The action is compared letter by letter, so its spelling here has to match the one the menu
    // uses.
    EXPECT_EQ(menu.menuItems()[5].action, "commentItemSpeek:");

    ASSERT_TRUE(menu.tapItemWithTitle("复制"));
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>("这球踢得漂亮"));
    // Choosing an item empties the shared menu, so the row has to be selected again before the
    // next item can be tapped.
    EXPECT_TRUE(menu.menuItems().empty());

    page->tableViewDidSelectRowAtIndexPath(*page->tableView, ui::IndexPath::forRow(0, 1));
    ASSERT_TRUE(menu.tapItemWithTitle("回复"));
    // Compares pointers: the reply target must be the very object in the engine's list, not an
    // equal copy.
    EXPECT_EQ(page->commentsMenuDidReplyComment, author);
    EXPECT_FALSE(page->inputBox->isHidden());
    EXPECT_EQ(page->inputBox->placeHolderLabel->text(), "对江边看球进行回复");
}
