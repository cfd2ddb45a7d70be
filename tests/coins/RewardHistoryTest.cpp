// The tipping history and detail: pages by cursor ending with a short page, a pull replacing
// the rows, a failed pull keeping the cursor, the failure table, the row title, the detail's
// rows and heights, and a refused detail shown through the API client's message toast.

#include "coins/QVAPIHelperReward.h"
#include "coins/QVRewardDetailViewCell.h"
#include "coins/QVRewardDetailViewController.h"
#include "coins/QVRewardListViewCell.h"
#include "coins/QVRewardListViewController.h"
#include "core/AppConfig.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/ui/table/TableView.h"
#include "tests/coins/CoinsTestSupport.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVLabel.h"

#include <fstream>

namespace {

using coinstest::Json;

// The sum is ten times the id, so a row's figure can be told from its id: record 30 shows "300"
// and record 10 a detail of "-100". The same shape serves as a list row and as the detail's data.
Json record(int id, const std::string& anchor = "解说阿杰") {
    return {{"record_id", std::to_string(id)}, {"sum", std::to_string(id * 10)}, {"date", "2026-12-14 21:05"},
            {"anchor_name", anchor}, {"anchor_name_word", "打赏主播："}, {"match_info", "江城竞技 vs 东港联"},
            {"match_info_word", "比赛："}, {"add_time", "2026-12-14 21:05:12"}, {"add_time_word", "打赏时间："}};
}

// A page of the records from `first` down to `first - count + 1`.
Json page(int first, int count) {
    // Ids run downwards and "last_id" is that of the last row: page(20, 5) holds 20 to 16 with the
    // cursor "16", so the page that follows it starts at 15.
    Json list = Json::array();
    for (int id = first; id > first - count; --id) list.push_back(record(id));
    return {{"status", true}, {"data", {{"list", list}, {"last_id", std::to_string(first - count + 1)}}}};
}

// A table that has no footer counts as one with more to load.
bool isNoMoreData(ui::ScrollView& table) {
    const auto footer = ui::refreshFooter(table);
    return footer && footer->state() == ui::RefreshState::NoMoreData;
}

// Serves the three history calls from `replies`, looked up when a request arrives, so a test
// changes an answer by assigning it before the call that should get it.
class RewardHistoryTest : public coinstest::CoinsTest {
protected:
    // The base class sets up first; the signing value and the domain must both be in place before
    // a screen makes its first signed call.
    void SetUp() override {
        CoinsTest::SetUp();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a request can need it.
        std::ofstream(fnd::AppFolders::library() / "service-keys.json")
            << Json{{"rewardSigningKey", "0123456789ABCDEF0123456789ABCDEF01234567"}}.dump();
        AppConfig::sharedManager().encourage = {{"enable", "enable"}, {"domain", "coin.qv.quorvex.test"}};
        // The paths are string literals, so the pointer each handler captures stays valid after
        // the loop.
        for (const char* path : {"/api/reward/list", "/api/reward/downmore", "/api/reward/detail"}) {
            plain.route("POST", path, [this, path](const auto&) {
                // A path without an entry gets a null one here and is answered with the JSON text
                // "null".
                const auto& reply = replies[path];
                // Just the string "fail" turns into a server error; another string, such as "not a
                // dictionary", goes out as valid JSON of the wrong kind.
                return reply.is_string() && reply == "fail" ? qvtest::Reply::text("down", 500)
                                                            : qvtest::Reply::json(reply.dump());
            });
        }
    }
    // The list's answer has to be in `replies` beforehand, because pushing the screen makes it
    // load.
    std::shared_ptr<QVRewardListViewController> openList() {
        auto list = ui::ViewController::create<QVRewardListViewController>();
        push(list);
        // The count is the total for the path since the test began, so the first reload after this
        // waits for 2.
        waitForAnswers("/api/reward/list", 1);
        return list;
    }
    // Answers by request path; gtest builds a new fixture for each test, so nothing carries over.
    std::map<std::string, Json> replies;
};

// Five rows leave the footer open, while pages of four and of three end the list.
TEST_F(RewardHistoryTest, ShortPagesEndTheListAndAPullReplacesTheRows) {
    replies["/api/reward/list"] = page(20, 5);
    replies["/api/reward/downmore"] = page(15, 4);
    const auto list = openList();
    ASSERT_TRUE(list->tableView());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(isNoMoreData(*list->tableView()));
    coinstest::renderPicture(shell->window, "reward-history.png");
    // Called directly in place of scrolling to the footer.
    list->fetchRewardDownMore();
    waitForAnswers("/api/reward/downmore", 1);
    // The cursor comes from the first page: 20 - 5 + 1 = 16.
    EXPECT_EQ(lastRequestFor("/api/reward/downmore").param("last_id"), "16");
    // Five rows held plus the four of the next page; a load-more appends.
    EXPECT_EQ(list->rewardListArray.size(), 9u);
    EXPECT_TRUE(isNoMoreData(*list->tableView()));
    // A pull brings a new first page in place of both pages.
    replies["/api/reward/list"] = page(30, 3);
    list->fetchRewardList();
    waitForAnswers("/api/reward/list", 2);
    // Stops the test here on a wrong count, since the lines below index into the array.
    ASSERT_EQ(list->rewardListArray.size(), 3u);
    EXPECT_EQ(list->rewardListArray[0].modelId, "30");
    EXPECT_TRUE(isNoMoreData(*list->tableView()));
    // The row: "打赏了主播：" then the commentator in blue; the sum and the date.
    const auto& title = list->rewardListArray[0].title;
    ASSERT_EQ(title.runs().size(), 2u);
    EXPECT_EQ(title.runs()[0].text, "打赏了主播：");
    // The prefix has no colour of its own; the name's run is the one that sets it.
    EXPECT_FALSE(title.runs()[0].attributes.color);
    EXPECT_EQ(title.runs()[1].text, "解说阿杰");
    EXPECT_EQ(title.runs()[1].attributes.color, gfx::Color::rgb255(103, 178, 250));
    // The cast gives null for a cell of another class, which the assertion below turns into a
    // plain failure.
    const auto cell = std::dynamic_pointer_cast<QVRewardListViewCell>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // Record 30 has the sum 30 * 10.
    EXPECT_EQ(cell->rewardSumLabel->text(), "300");
    EXPECT_EQ(cell->rewardDateLabel->text(), "2026-12-14 21:05");
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 60);
}

// The rows and the cursor of the first page must both outlive the failed reload, or the next page
// would be asked from the wrong place or not at all.
TEST_F(RewardHistoryTest, AFailedPullKeepsTheRowsAndTheNextPage) {
    replies["/api/reward/list"] = page(20, 5);
    // Five rows again, so the appended page does not count as a short one.
    replies["/api/reward/downmore"] = page(15, 5);
    const auto list = openList();
    // Changed after the list has opened, so the first load succeeds and the reload gets the server
    // error.
    replies["/api/reward/list"] = "fail";
    list->fetchRewardList();
    waitForAnswers("/api/reward/list", 2);
    EXPECT_EQ(list->rewardListArray.size(), 5u);
    list->fetchRewardDownMore();
    waitForAnswers("/api/reward/downmore", 1);
    // Still the cursor of the page loaded before the failure.
    EXPECT_EQ(lastRequestFor("/api/reward/downmore").param("last_id"), "16");
    EXPECT_EQ(list->rewardListArray.size(), 10u);
    // This message belongs to a load-more with nothing held, which would mean that the failed
    // reload had dropped the list's model.
    EXPECT_NE(shownToast(), "没有更多数据了");
}

// The order of the steps matters: the unreadable answer must come while rows are held, and the
// refusal after it leaves the empty list that the load-more step needs.
TEST_F(RewardHistoryTest, FailuresKeepTheRowsOrEmptyTheList) {
    replies["/api/reward/list"] = page(20, 5);
    const auto list = openList();
    // `rows` is the number left after the reply, and an empty `toast` means that the message is
    // not checked.
    const struct Case {
        Json reply;
        std::size_t rows;
        std::string toast;
    } cases[] = {
        {Json::array({1, 2}), 5, "数据格式无法解析"},
        {{{"status", false}, {"msg", "请先登录"}}, 0, ""},
    };
    // Opening the list sent the first request, so the loop waits for answers 2 and 3 and the
    // reload after it for 4.
    std::size_t sent = 1;
    for (const auto& c : cases) {
        replies["/api/reward/list"] = c.reply;
        list->fetchRewardList();
        waitForAnswers("/api/reward/list", ++sent);
        // An array is no dictionary and leaves the five rows alone; a dictionary with a false
        // status empties the list.
        EXPECT_EQ(list->rewardListArray.size(), c.rows) << c.reply.dump();
        if (!c.toast.empty()) EXPECT_EQ(shownToast(), c.toast);
    }
    // The refusal drops the model as well as the rows, and with it the cursor a load-more would
    // send.
    EXPECT_FALSE(list->rewardList);
    EXPECT_TRUE(isNoMoreData(*list->tableView()));
    // Nothing held: a load-more only tells so (after the toast before it).
    qvtest::advance(4);
    list->fetchRewardDownMore();
    // No request is expected, so there is no answer to wait for.
    settle();
    EXPECT_EQ(shownToast(), "没有更多数据了");
    // Counts the whole test: the next-page call was not sent at any point.
    EXPECT_EQ(requestsFor("/api/reward/downmore"), 0u);
    // Without a network the client's own message; the rows stay.
    replies["/api/reward/list"] = page(20, 2);
    list->fetchRewardList();
    waitForAnswers("/api/reward/list", ++sent);
    // Goes offline after the two rows have arrived, so that there is something to keep.
    fnd::Reachability::simulateStatus(fnd::NetworkStatus::NotReachable);
    qvtest::advance(4);
    list->fetchRewardList();
    settle();
    EXPECT_EQ(shownToast(), "请检查你的网络连接,再试一次。");
    EXPECT_EQ(list->rewardListArray.size(), 2u);
}

// Opening a row passes its id to the detail screen, which loads the record itself and builds its
// table from the answer.
TEST_F(RewardHistoryTest, ARowOpensItsDetailWithItsRowsAndHeights) {
    // Rows 10 and 9, so the first row carries the id that the detail must ask for.
    replies["/api/reward/list"] = page(10, 2);
    replies["/api/reward/detail"] = {{"status", true}, {"data", record(10)}};
    const auto list = openList();
    // Calls the table's delegate method directly, as a tap on the first row would.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
    settle();
    const auto detail = std::dynamic_pointer_cast<QVRewardDetailViewController>(top());
    ASSERT_TRUE(detail);
    // The id is there before the detail's answer has come, as it is taken from the row.
    EXPECT_EQ(detail->detailId(), "10");
    waitForAnswers("/api/reward/detail", 1);
    EXPECT_EQ(lastRequestFor("/api/reward/detail").param("record_id"), "10");
    // The table exists once a good answer has arrived; a refused detail has none.
    ASSERT_TRUE(detail->tableView());
    auto& table = *detail->tableView();
    EXPECT_EQ(table.style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(table.numberOfSections(), 2);
    // A grouped table's first row starts below its section header, here made just 0.001 high.
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).origin.y, 0.001);
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 120);
    // The first section's 0.001 and 120, then 0.001 and 15 before the second section's first row:
    // 135.002 in all. The comparison allows for rounding in that sum.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).origin.y, 0.001 + 120 + 0.001 + 15);
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(1, 1)).size.height, 50);
    const auto head = std::dynamic_pointer_cast<QVRewardDetailViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(head);
    // The reply holds "100"; the cell puts the minus sign before it.
    EXPECT_EQ(head->sumLabel->text(), "-100");
    // The label is the reply's "anchor_name_word" followed by its "anchor_name"; the rows below
    // join their pairs in the same way.
    EXPECT_EQ(head->contentLabel->attributedText()->string(), "打赏主播：解说阿杰");
    EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1))->textLabel()->text(), "比赛：江城竞技 vs 东港联");
    EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath::forRow(1, 1))->textLabel()->text(), "打赏时间：2026-12-14 21:05:12");
    coinstest::renderPicture(shell->window, "reward-detail.png");
}

// The two messages differ, so the second check cannot pass on the toast left by the first case.
TEST_F(RewardHistoryTest, ARefusedOrUnreadableDetailShowsItsMessage) {
    const struct Case {
        Json reply;
        std::string toast;
    } cases[] = {
        {{{"status", false}, {"msg", "打赏记录不存在"}}, "打赏记录不存在"},
        {"not a dictionary", "数据格式无法解析"},
    };
    // No list is opened here, so the count of detail requests starts from nothing.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        replies["/api/reward/detail"] = c.reply;
        auto detail = ui::ViewController::create<QVRewardDetailViewController>();
        // The id must be set before the push, since the push starts the load that sends it.
        detail->setDetailId("99");
        push(detail);
        waitForAnswers("/api/reward/detail", ++sent);
        EXPECT_EQ(shownToast(), c.toast);
        // A screen without a record builds no table.
        EXPECT_FALSE(detail->tableView());
        // Takes the screen away without an animation, so the next case starts from the same stack.
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
    }
}

}  // namespace
