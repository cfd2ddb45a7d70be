/*
 * Checks the three comment lists of the user centre: what they ask the server, how their pages add
 * up, which rows they show and where a row leads. Queued replies feed a list page pushed on the
 * navigation stack, and pulls on its header and footer fetch more. The replies carry no page
 * numbers, so the number of entries decides whether paging goes on. The last test skips the rows
 * and calls the page's opening method directly with made-up file names.
 */
#include "comments/QVUserTalkHotViewController.h"
#include "comments/QVUserTalkNoticeViewCell.h"
#include "comments/QVUserTalkNoticeViewController.h"
#include "comments/QVUserTalkRecentViewController.h"
#include "mall/QVActivityDetailWebViewController.h"
#include "mall/QVGoodesDetailWebViewController.h"
#include "match/QVDetailViewController.h"
#include "platform/ui/render/Render.h"
#include "tests/comments/UserCentreListsSupport.h"

#include <functional>

namespace {

using fnd::Json;

constexpr const char* kRecent = "/usercenter/recent.php";
constexpr const char* kHot = "/usercenter/hot.php";
constexpr const char* kNotice = "/usercenter/notice.php";

// Entries are numbered from first, so comments(4, 6) holds 评论6 to 评论9. A test can tell by the text
// which reply a row came from.
Json comments(int count, int first = 1) {
    Json list = Json::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(i)}, {"content", "评论" + std::to_string(i)}, {"username", "江边看球"},
                        {"filename", "a-b-c"}, {"floor", i}, {"device", "手机客户端"}});
    return {{"status", "success"}, {"list", list}};
}

// The entries vary by number: odd ones come from "mobile" and even ones from "web", the second is
// locked and the third carries a note. The number is also the last digit of the minute, so the
// count should stay below ten.
Json notices(int count) {
    Json list = Json::array();
    for (int i = 1; i <= count; ++i)
        list.push_back({{"id", i},
                        {"platform", i % 2 ? "mobile" : "web"},
                        {"createtime", "12-14 10:3" + std::to_string(i)},
                        {"content", {{"c_username", "老李说球"}, {"c_content", "回复" + std::to_string(i)},
                                     {"p_content", "原评论"}, {"p_id", "77"}, {"status", i == 2 ? "locked" : "1"},
                                     {"info", i == 3 ? "已屏蔽" : ""}}}});
    return {{"status", "success"}, {"list", list}};
}

// The members are public because the case table below calls open through a reference to this
// class. Protected members could not be reached that way from a test, which is a class derived
// from it.
class UserTalkPagesTest : public usercentretest::ListsTest {
public:
    void SetUp() override {
        ListsTest::SetUp();
        for (const char* path : {kRecent, kHot, kNotice}) serve(path);
    }
    template <class Page>
    std::shared_ptr<Page> open(const std::string& userId = "", const std::string& platform = "") {
        auto page = ui::ViewController::create<Page>();
        page->setUserId(userId);
        page->setPlatform(platform);
        push(page);
        return page;
    }
    // Takes the rows from the page's data, in order and without their text attributes, so a whole
    // list can be compared at once.
    static std::vector<std::string> texts(QVUserTalkViewController& page) {
        std::vector<std::string> shown;
        for (const auto& row : page.talkArray()) shown.push_back(row.content.string());
        return shown;
    }
};

TEST_F(UserTalkPagesTest, EachKindAsksItsListForTheOwnerOrTheVisitedUser) {
    struct Case {
        const char* path;
        std::function<std::shared_ptr<QVUserTalkViewController>(UserTalkPagesTest&, const std::string&)> open;
    };
    // An empty id stands for the signed-in user and goes with an empty platform. The word template
    // is needed because t has a deduced type, and without it the < after open would be read as a
    // comparison.
    const std::vector<Case> cases = {
        {kRecent, [](auto& t, const std::string& id) { return t.template open<QVUserTalkRecentViewController>(id, id.empty() ? "" : "bbs"); }},
        {kHot, [](auto& t, const std::string& id) { return t.template open<QVUserTalkHotViewController>(id, id.empty() ? "" : "bbs"); }},
        {kNotice, [](auto& t, const std::string& id) { return t.template open<QVUserTalkNoticeViewController>(id, id.empty() ? "" : "bbs"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.open(*this, "");
        waitForRequests(c.path, 1);
        // Both openings of a case add to the same path, so the latest request belongs to the page
        // just opened.
        auto own = requestsTo(c.path).back();
        EXPECT_EQ(own.param("page"), "1");
        EXPECT_EQ(own.param("format"), "json");
        EXPECT_FALSE(own.params.count("usercode")) << "the signed-in user's own list";
        c.open(*this, "20001");
        waitForRequests(c.path, 2);
        const auto visited = requestsTo(c.path).back();
        EXPECT_EQ(visited.param("usercode"), "20001");
        EXPECT_EQ(visited.param("platform"), "bbs");
    }
}

TEST_F(UserTalkPagesTest, FivePagesKeepLoadingMoreFourEndItAndAFailedPageIsAskedAgain) {
    answerNext(kRecent, comments(5));
    const auto page = open<QVUserTalkRecentViewController>();
    waitForRequests(kRecent, 1);
    EXPECT_EQ(page->talkArray().size(), 5u);
    // Five entries count as a full page, so more may follow, while the four of the later reply end
    // the paging.
    EXPECT_FALSE(noMoreData(*page->tableView()));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "talk-recent-page.png"));

    // Page 2 fails: the next pull-up asks for page 2 again, and its rows come after the first.
    answerNextFailure(kRecent);
    pullUp(*page->tableView());
    waitForRequests(kRecent, 2);
    EXPECT_EQ(requestsTo(kRecent)[1].param("page"), "2");
    // The number of the last page that arrived is kept, and the failure leaves both it and the
    // rows alone.
    EXPECT_EQ(page->page(), 1);
    EXPECT_EQ(page->talkArray().size(), 5u);
    answerNext(kRecent, comments(4, 6));
    pullUp(*page->tableView());
    waitForRequests(kRecent, 3);
    EXPECT_EQ(requestsTo(kRecent)[2].param("page"), "2");
    EXPECT_EQ(page->talkArray().size(), 9u);
    // Index 5 follows the five rows of page 1, so the new rows were added at the end, in order.
    EXPECT_EQ(texts(*page)[5], "评论6");
    EXPECT_TRUE(noMoreData(*page->tableView())) << "4 entries: the last page";

    // A pull-down replaces the rows when page 1 arrives.
    answerNext(kRecent, comments(2, 20));
    pullDown(*page->tableView());
    // The footer had reached its end state before this pull, which does not keep the header from
    // asking for page 1.
    waitForRequests(kRecent, 4);
    EXPECT_EQ(requestsTo(kRecent)[3].param("page"), "1");
    EXPECT_EQ(texts(*page), (std::vector<std::string>{"评论20", "评论21"}));

    // An answer without a list empties page 1 and ends paging.
    answerNext(kRecent, Json{{"status", "success"}});
    pullDown(*page->tableView());
    waitForRequests(kRecent, 5);
    // A successful answer without a list counts as an empty page 1, unlike a failed one, which
    // would keep the rows.
    EXPECT_TRUE(page->talkArray().empty());
    EXPECT_TRUE(noMoreData(*page->tableView()));
}

TEST_F(UserTalkPagesTest, TheNoticePageShowsItsOwnRows) {
    answerNext(kNotice, notices(5));
    const auto page = open<QVUserTalkNoticeViewController>();
    waitForRequests(kNotice, 1);
    ASSERT_EQ(page->talkArray().size(), 5u);
    // Row 2 is the third notice, the one with a note, so the note label shows that the row is a
    // notice row and was filled from its own entry.
    const auto cell = std::dynamic_pointer_cast<QVUserTalkNoticeViewCell>(
        page->tableViewCellForRowAtIndexPath(*page->tableView(), ui::IndexPath::forRow(2, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->lockedLabel()->text(), "已屏蔽");
    // The table's height has to come from the notice measure. The comment measure leaves out the
    // quote, and rows measured with it would be too low.
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(*page->tableView(), ui::IndexPath::forRow(0, 0)),
              QVUserTalkNoticeViewCell::tableViewHeightByModel(*page->tableView(), page->talkArray()[0]));
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "talk-notice-page.png"));
}

TEST_F(UserTalkPagesTest, ARowOpensItsItemAtTheComment) {
    struct Case {
        std::string fileName;
        std::string opens;  // the inside page's link; "product:"/"promotion:" + id for the mall
    };
    // The parts between dashes choose the link. With three parts the first two change places, so
    // "a-b-c" gives /quorvex/b/a/c.htm; with "news" second, the third part leads and the
    // underscore of "d_m" becomes a dash. In the longer names the second part leads, with "tiyu"
    // becoming "other". A name that fits no pattern gives an empty link. The mall names give their
    // last part as the id, and a name with both mall words opens the product.
    const std::vector<Case> cases = {
        {"d_m-news-nba-k", "/nba/d-m/k.htm"},
        {"a-b-c", "/quorvex/b/a/c.htm"},
        {"y-nba-v-k", "/nba/y/v-k.htm"},
        {"y-zuqiu-v-w-k", "/zuqiu/y/v-w-k.htm"},
        {"y-tiyu-v-w-k-z", "/other/y/"},
        {"y-nbanews-v-k", ""},
        {"a-b", ""},
        {"x-daogou_product-daogou_promotion-991", "product:991"},
        {"daogou_promotion-88", "promotion:88"},
    };
    const auto page = open<QVUserTalkRecentViewController>();
    waitForRequests(kRecent, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        page->didPushWithFileName(c.fileName, 7, 88001);
        settle();
        const auto opened = top();
        // rfind from position 0 tests whether the text starts with the prefix. The substr calls
        // below then cut it off: 8 characters for "product:", 10 for "promotion:".
        if (c.opens.rfind("product:", 0) == 0) {
            const auto product = std::dynamic_pointer_cast<QVGoodesDetailWebViewController>(opened);
            ASSERT_TRUE(product);
            EXPECT_EQ(product->itemId(), c.opens.substr(8));
            EXPECT_EQ(product->showId(), 88001);
            EXPECT_TRUE(product->hidesBottomBarWhenPushed());
        } else if (c.opens.rfind("promotion:", 0) == 0) {
            const auto promotion = std::dynamic_pointer_cast<QVActivityDetailWebViewController>(opened);
            ASSERT_TRUE(promotion);
            EXPECT_EQ(promotion->activityID(), c.opens.substr(10));
            EXPECT_EQ(promotion->floor(), 7);
        } else {
            const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(opened);
            // An empty link still opens a detail page, one with an empty file name, so the two ""
            // cases pass through here too.
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->filename, c.opens);
            EXPECT_EQ(detail->floor(), 7);
            EXPECT_FALSE(detail->hidesBottomBarWhenPushed());
        }
        // Going back makes the list page the top again, so the next case cannot mistake this page
        // for its own. It goes without animation so that the stack changes at once.
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
