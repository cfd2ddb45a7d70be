/*
 * Checks the fans and follows lists from the request they send to the rows they show and the page
 * a row opens. A test queues a reply built by users, opens a list page on the navigation stack and
 * waits for its request before reading the rows or the footer. Both lists share one server path
 * and differ in the type they ask for, so requests are told apart by their order.
 */
#include "account/QVUserViewController.h"
#include "comments/QVUserFansViewController.h"
#include "comments/QVUserFocusViewController.h"
#include "comments/QVUserListViewCell.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/render/Render.h"
#include "tests/comments/UserCentreListsSupport.h"
#include "ui/QVLabel.h"

namespace {

using fnd::Json;

constexpr const char* kFriends = "/usercenter/friend.php";

// Entries are numbered from first, so users(3, "2", "3", 6) holds 球友6 to 球友8 with the ids 20006 to
// 20008. A null page value leaves its key out of the reply altogether, and odd entries alone carry
// an avatar address.
Json users(int count, const Json& currentPage, const Json& pageMax, int first = 1) {
    Json list = Json::array();
    for (int i = first; i < first + count; ++i) {
        Json user{{"username", "球友" + std::to_string(i)}};
        if (i % 2) user["logo"] = "http://img.qvcdn.quorvex.test/avatar/none.png";
        list.push_back({{"userid", std::to_string(20000 + i)}, {"platform", "mobile"}, {"user", user}});
    }
    Json reply{{"status", "success"}, {"list", list}};
    if (!currentPage.is_null()) reply["current_page"] = currentPage;
    if (!pageMax.is_null()) reply["page_max"] = pageMax;
    return reply;
}

class UserListsTest : public usercentretest::ListsTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because serve adds a route to the server the base
        // class provides.
        ListsTest::SetUp();
        serve(kFriends);
    }
    template <class Page>
    std::shared_ptr<Page> open(const std::string& userId = "20001") {
        auto page = ui::ViewController::create<Page>();
        page->setUserId(userId);
        page->setPlatform("bbs");
        push(page);
        return page;
    }
};

TEST_F(UserListsTest, FansAndFollowsAskTheirKindOfTheUser) {
    open<QVUserFansViewController>();
    waitForRequests(kFriends, 1);
    open<QVUserFocusViewController>();
    waitForRequests(kFriends, 2);
    const auto asked = requestsTo(kFriends);
    EXPECT_EQ(asked[0].param("type"), "fans");
    EXPECT_EQ(asked[1].param("type"), "follow");
    for (const auto& request : asked) {
        EXPECT_EQ(request.param("usercode"), "20001");
        EXPECT_EQ(request.param("platform"), "bbs");
        EXPECT_EQ(request.param("page"), "1");
    }
    EXPECT_EQ(top()->title(), "") << "the lists set no title";
}

// Paging ends when the answered page is equal to or beyond the maximum, so 4 of 3 ends it as 3 of
// 3 does. It also ends when the maximum is missing, and text is compared by its number.
TEST_F(UserListsTest, PagingEndsWhenTheAnsweredPageIsTheLastAsNumbersOrText) {
    struct Case {
        Json current, max;
        bool ends;
    };
    const std::vector<Case> cases = {
        {2, 3, false}, {3, 3, true}, {4, 3, true}, {"2", "3", false}, {"3", "3", true}, {nullptr, nullptr, true},
        {1, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.dump() + " of " + c.max.dump());
        // Earlier cases have already sent requests to this path, so the wait counts from here. The
        // answer has to be queued before the page opens, or the page would get the empty object.
        const auto before = requestsTo(kFriends).size();
        answerNext(kFriends, users(2, c.current, c.max));
        const auto page = open<QVUserFansViewController>();
        waitForRequests(kFriends, before + 1);
        EXPECT_EQ(noMoreData(*page->tableView()), c.ends);
    }
}

TEST_F(UserListsTest, PagesAppendAFailedOneIsAskedAgainAndPageOneReplaces) {
    answerNext(kFriends, users(5, 1, 3));
    const auto page = open<QVUserFansViewController>();
    waitForRequests(kFriends, 1);
    ASSERT_EQ(page->userListArray().size(), 5u);

    answerNextFailure(kFriends);
    pullUp(*page->tableView());
    waitForRequests(kFriends, 2);
    // The page number moves on with a successful answer, not with the request, so the next pull
    // asks for page 2 again.
    EXPECT_EQ(page->page(), 1);
    answerNext(kFriends, users(3, "2", "3", 6));
    pullUp(*page->tableView());
    waitForRequests(kFriends, 3);
    EXPECT_EQ(requestsTo(kFriends)[2].param("page"), "2");
    ASSERT_EQ(page->userListArray().size(), 8u);
    // Five rows came from page 1, so index 5 is the first row of page 2.
    EXPECT_EQ(page->userListArray()[5].userName, "球友6");

    answerNext(kFriends, users(1, 1, 3, 30));
    pullDown(*page->tableView());
    waitForRequests(kFriends, 4);
    // Eight rows were held before the pull-down; the single row left shows that page 1 replaces
    // the rows instead of joining them.
    ASSERT_EQ(page->userListArray().size(), 1u);
    EXPECT_EQ(page->userListArray()[0].userId, "20030");
}

TEST_F(UserListsTest, RowsShowTheUserAndOpenTheUsersPageAsAVisitor) {
    answerNext(kFriends, users(3, 1, 1));
    const auto page = open<QVUserFocusViewController>();
    waitForRequests(kFriends, 1);
    auto& table = *page->tableView();
    EXPECT_EQ(page->tableViewHeightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), 70);
    const auto cell = std::dynamic_pointer_cast<QVUserListViewCell>(
        page->tableViewCellForRowAtIndexPath(table, ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "球友2");
    EXPECT_TRUE(cell->iconImageView()->image()) << "the placeholder while no avatar loads";
    EXPECT_TRUE(ui::renderToPNG(shell->window, qvtest::appHome() / "fan-list.png"));

    page->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath::forRow(0, 0));
    settle();
    const auto visited = std::dynamic_pointer_cast<QVUserViewController>(top());
    ASSERT_TRUE(visited);
    EXPECT_EQ(visited->userId(), "20001");
    // The platform comes from the row's entry, not from the list page, which was opened with
    // "bbs".
    EXPECT_EQ(visited->platform(), "mobile");
    EXPECT_FALSE(visited->isOwner());
}

}  // namespace
