// The top-up order history and an order's detail: pages by cursor ending with a short page, a
// refused pull that keeps the rows and ends the spinner, a load-more without a cursor, state
// pictures and pay buttons by code, the pay button resuming an order with its stored receipt or
// buying it, the reload at the end of any top-up, and the detail's rows and heights.

#include "coins/QVAPIHelperTopUp.h"
#include "coins/QVPaymentRequest.h"
#include "coins/QVTopUpDetailViewCell.h"
#include "coins/QVTopUpDetailViewController.h"
#include "coins/QVTopUpListViewCell.h"
#include "coins/QVTopUpListViewController.h"
#include "core/AppConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/Store.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/RefreshHeader.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/table/TableView.h"
#include "tests/coins/CoinsTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/QVLabel.h"

#include <mutex>

namespace {

using coinstest::Json;

// The status text follows the code, and a code outside 1 to 3 gets "未知". The product number is the
// one that the resume test adds to the store.
Json orderEntry(int number, const std::string& status = "3") {
    const std::map<std::string, std::string> texts{{"1", "未支付"}, {"2", "待确认"}, {"3", "已完成"}};
    const auto text = texts.find(status);
    return {{"order_no", "QV" + std::to_string(number)}, {"status", status},
            {"status_cn", text != texts.end() ? text->second : "未知"}, {"date", "2026-12-14"}, {"time", "20:31"},
            {"sum", 60}, {"product_no", "com.quorvex.coins.60"}};
}

// A page of the orders from `first` down to `first - count + 1`, the newest of state `status`.
Json ordersPage(int first, int count, const std::string& status = "3") {
    // ordersPage(8801, 5) holds 8801 down to 8797 and gives "8797" as its cursor; all but the
    // first row are completed orders.
    Json list = Json::array();
    for (int number = first; number > first - count; --number) list.push_back(orderEntry(number, number == first ? status : "3"));
    return {{"status", true}, {"data", {{"last_id", std::to_string(first - count + 1)}, {"list", list}}}};
}

// The table must have its footer already, as the pointer is used without a check.
ui::RefreshState footerState(ui::ScrollView& table) { return ui::refreshFooter(table)->state(); }

// Serves the order calls from `replies`, and can hold back the answers for one path so that a test
// decides in which order answers arrive.
class TopUpHistoryTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        AppConfig::sharedManager().encourage = {{"enable", "enable"}, {"domain", "coin.qv.quorvex.test"}};
        for (const char* path : {"/api/order/lists", "/api/order/downmores", "/api/order/detail", "/api/order/changepay"}) {
            plain.route("GET", path, [this, path](const auto&) {
                // The reply is built before the gate holds it, so a held answer keeps the content
                // it had when the request arrived, even if `replies` changes meanwhile.
                if (const auto gate = gateFor(path)) return gate->pass(reply(path));
                return reply(path);
            });
        }
        // The receipt check is a POST and is not subject to the gate.
        plain.route("POST", "/api/alipay/checksign", [this](const auto&) { return reply("/api/alipay/checksign"); });
    }
    qvtest::Reply reply(const std::string& path) {
        // A path without an entry is answered with "null".
        const auto& answer = replies[path];
        return answer.is_string() && answer == "fail" ? qvtest::Reply::text("down", 500) : qvtest::Reply::json(answer.dump());
    }
    // The list's answer must be set before the call, and the first answer is used up here, so
    // later waits start from 2.
    std::shared_ptr<QVTopUpListViewController> openList() {
        auto list = ui::ViewController::create<QVTopUpListViewController>();
        push(list);
        waitForAnswers("/api/order/lists", 1);
        return list;
    }
    // Looks the cell up anew on each call, which matters after a reload has replaced the rows.
    std::shared_ptr<QVTopUpListViewCell> row(QVTopUpListViewController& list, long index) {
        return std::dynamic_pointer_cast<QVTopUpListViewCell>(
            list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
    }
    // Returns a copy of the pointer and gives up the lock, so a handler waiting in the gate
    // neither blocks `hold` nor loses the gate it waits in.
    std::shared_ptr<qvtest::ReplyGate> gateFor(const std::string& path) {
        const std::lock_guard lock(gateMutex);
        return path == heldPath ? gate : nullptr;
    }
    // Holds the answers for `path` until the gate returned is opened.
    std::shared_ptr<qvtest::ReplyGate> hold(const std::string& path) {
        const std::lock_guard lock(gateMutex);
        heldPath = path;
        gate = std::make_shared<qvtest::ReplyGate>();
        return gate;
    }

    std::map<std::string, Json> replies;
    // Covers `heldPath` and `gate`, which the test sets while the route handlers may be reading
    // them, so that the two are seen as a pair.
    std::mutex gateMutex;
    std::string heldPath;
    std::shared_ptr<qvtest::ReplyGate> gate;
};

// A page of five leaves the footer open, and the following one of four ends the list.
TEST_F(TopUpHistoryTest, ShortPagesEndTheListAndStatesShowTheirPictureAndButton) {
    replies["/api/order/lists"] = ordersPage(8801, 5, "1");
    // Takes up where the first page stopped: 8796 down to 8793.
    replies["/api/order/downmores"] = ordersPage(8796, 4, "2");
    const auto list = openList();
    ASSERT_TRUE(list->tableView());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_NE(footerState(*list->tableView()), ui::RefreshState::NoMoreData);
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 70);
    const auto first = row(*list, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->orderNumberLabel->text(), "QV8801");
    EXPECT_EQ(first->statusLabel->text(), "未支付");
    EXPECT_EQ(first->sumLabel->text(), "60");
    EXPECT_EQ(first->dateLabel->text(), "2026-12-14");
    EXPECT_EQ(first->timeLabel->text(), "20:31");
    EXPECT_EQ(first->paymentButton->currentTitle(), "完成");
    coinstest::renderPicture(shell->window, "top-up-history.png");
    list->fetchTopUpDownMore();
    waitForAnswers("/api/order/downmores", 1);
    // 8801 - 5 + 1, the number of the last row held.
    EXPECT_EQ(lastRequestFor("/api/order/downmores").param("last_id"), "8797");
    ASSERT_EQ(list->ordersArray.size(), 9u);
    // Index 5 is the first row after the five held, so the next page was appended in order.
    EXPECT_EQ(list->ordersArray[5].orderNo, "QV8796");
    EXPECT_EQ(footerState(*list->tableView()), ui::RefreshState::NoMoreData);
    // The state's picture and the pay button by the state's code.
    const struct Case {
        std::string status;
        std::string picture;
        bool button;
    } cases[] = {{"1", "icon_issue", true}, {"2", "icon_wait", true}, {"3", "icon_correct", false}, {"7", "", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(topUpStatusImageName(c.status), c.picture) << c.status;
        replies["/api/order/lists"] = {{"status", true}, {"data", {{"last_id", "1"}, {"list", Json::array({orderEntry(1, c.status)})}}}};
        // Answers are counted over the whole test, so each round waits for one more than were sent
        // before it.
        const std::size_t sent = requestsFor("/api/order/lists");
        list->fetchTopUpList();
        waitForAnswers("/api/order/lists", sent + 1);
        ASSERT_EQ(list->ordersArray.size(), 1u) << c.status;
        // Fetched after the reload, as the earlier cell may show an older state.
        const auto cell = row(*list, 0);
        ASSERT_TRUE(cell);
        // The cell should hold an image exactly when the code has a picture name.
        EXPECT_EQ(static_cast<bool>(cell->statusImageView->image()), !c.picture.empty()) << c.status;
        EXPECT_EQ(cell->paymentButton->isHidden(), !c.button) << c.status;
        EXPECT_EQ(list->ordersArray[0].isCompleted, c.status == "3");
    }
}

// Unlike the tipping list, this one keeps its rows on a refusal too.
TEST_F(TopUpHistoryTest, RefusedAndUnreadablePagesKeepTheRowsAndEndTheSpinner) {
    replies["/api/order/lists"] = ordersPage(8801, 5);
    const auto list = openList();
    auto& table = *list->tableView();
    const struct Case {
        Json reply;
        std::string toast;
    } cases[] = {
        {{{"status", false}, {"msg", "请先登录"}}, "请先登录"},
        {Json::array({1}), "数据格式错误"},
    };
    for (const auto& c : cases) {
        replies["/api/order/lists"] = c.reply;
        // Time for the toast before to go, so the one read below belongs to this case.
        qvtest::advance(4);
        const std::size_t sent = requestsFor("/api/order/lists");
        // Pulls through the header, as a call to the fetch method alone would not start the
        // spinner.
        ui::refreshHeader(table)->beginRefreshing();
        waitForAnswers("/api/order/lists", sent + 1);
        // The server's answer is counted before the screen has dealt with it, so this waits up to
        // five seconds for the spinner to end.
        qvtest::runUntil([&] { return ui::refreshHeader(table)->state() != ui::RefreshState::Refreshing; }, 5.0);
        EXPECT_EQ(ui::refreshHeader(table)->state(), ui::RefreshState::Idle) << c.reply.dump();
        EXPECT_EQ(list->ordersArray.size(), 5u) << c.reply.dump();
        EXPECT_EQ(shownToast(), c.toast);
    }
    // The opening load and one request for each of the two pulls.
    EXPECT_EQ(requestsFor("/api/order/lists"), 3u);
    // A refused next page keeps the rows and ends the footer's spinner too.
    replies["/api/order/downmores"] = {{"status", false}, {"msg", "没有更多订单"}};
    ui::refreshFooter(table)->beginRefreshing();
    waitForAnswers("/api/order/downmores", 1);
    // Idle and not NoMoreData: a refusal says nothing about the end of the list, so the user can
    // try again.
    EXPECT_EQ(footerState(table), ui::RefreshState::Idle);
    EXPECT_EQ(list->ordersArray.size(), 5u);
}

// The spinner starts before the screen finds that it has no cursor, so it must be ended without an
// answer to do it.
TEST_F(TopUpHistoryTest, ALoadMoreWithoutACursorSendsNothing) {
    // The usual five rows, but without the "last_id" beside them.
    replies["/api/order/lists"] = {{"status", true}, {"data", {{"list", ordersPage(8801, 5)["data"]["list"]}}}};
    const auto list = openList();
    // The model is there, so it is the missing cursor, and not a missing list, that stops the
    // call.
    ASSERT_TRUE(list->topUpOrders);
    ui::refreshFooter(*list->tableView())->beginRefreshing();
    // No request is expected, so there is no answer to count.
    settle();
    EXPECT_EQ(footerState(*list->tableView()), ui::RefreshState::Idle);
    EXPECT_EQ(requestsFor("/api/order/downmores"), 0u);
}

// A stored receipt decides the way: an order that has one sends it again, and an order without one
// goes through the store first.
TEST_F(TopUpHistoryTest, ThePayButtonResumesAnOrderAndAnyTopUpsEndReloadsTheList) {
    // The identifier must equal the "product_no" of the orders, or the unpaid order would have no
    // product to buy.
    svc::Store::shared().addProductForTesting({"com.quorvex.coins.60", "60金币", "60 coins", 6, "zh_CN@currency=CNY"});
    svc::Store::shared().setReceiptSigningKeyForTesting(
        "MC4CAQAwBQYDK2VwBCIEIMCjJqkm6HkosgChWO8FcjS/6hmWXYqUm29aaX+rp2Hr");
    // Row 0 is the unpaid QV8801 and row 1 the waiting QV8800. The answer stays the same for every
    // reload, so the rows keep their places and states.
    replies["/api/order/lists"] = {{"status", true},
                                   {"data", {{"last_id", "8800"}, {"list", Json::array({orderEntry(8801, "1"), orderEntry(8800, "2")})}}}};
    replies["/api/order/changepay"] = {{"status", true}};
    replies["/api/alipay/checksign"] = {{"status", true}, {"msg", "充值成功"}};
    auto& request = QVPaymentRequest::sharedInstance();
    // Saved under QV8800 alone, so just the second row has a receipt to resume with.
    request.saveWithReceipt("stored receipt", "QV8800");
    const auto list = openList();
    // The order paid earlier sends its stored receipt and buys nothing.
    shell->window->tap(row(*list, 1)->paymentButton);
    // The end of the payment reloads the list, so the second answer also tells that the receipt
    // check is over.
    waitForAnswers("/api/order/lists", 2);
    // The stored text goes out as it was saved, with no further encoding.
    EXPECT_EQ(lastRequestFor("/api/alipay/checksign").param("sign"), "stored receipt");
    EXPECT_TRUE(svc::PaymentQueue::defaultQueue().addedPayments().empty());
    EXPECT_EQ(shownToast(), "充值成功");
    // The unpaid one buys its product and sends the new receipt.
    shell->window->tap(row(*list, 0)->paymentButton);
    waitForAnswers("/api/order/lists", 3);
    // One payment in the queue: this tap's, as the resumed order added none.
    ASSERT_EQ(svc::PaymentQueue::defaultQueue().addedPayments().size(), 1u);
    EXPECT_EQ(svc::PaymentQueue::defaultQueue().addedPayments()[0].productIdentifier, "com.quorvex.coins.60");
    // The order number ties the purchase to the order already there, so no new order is made.
    EXPECT_EQ(lastRequestFor("/api/order/changepay").param("order_no"), "QV8801");
    const auto receipt = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
    ASSERT_TRUE(receipt);
    // A new receipt is sent as the Base64 text of the bytes in the store's receipt file.
    EXPECT_EQ(lastRequestFor("/api/alipay/checksign").param("sign"),
              fnd::base64Encode(std::string_view(reinterpret_cast<const char*>(receipt->data()), receipt->size())));
    // The new receipt is now kept for its order, as the other one was for QV8800.
    EXPECT_TRUE(request.isReceiptValidForOrderNo("QV8801"));
    // A failure is told too; a top-up ended elsewhere reloads the list as well.
    replies["/api/alipay/checksign"] = {{"status", false}, {"msg", "支付凭证无效"}};
    for (int shown = 0; shown < 2; ++shown) {  // the two outcomes' toasts go
        qvtest::advance(4);
        settle();
    }
    shell->window->tap(row(*list, 1)->paymentButton);
    // A refused receipt ends the payment too, and with it comes the reload.
    waitForAnswers("/api/order/lists", 4);
    EXPECT_EQ(shownToast(), "支付凭证无效");
    fnd::NotificationCenter::defaultCenter().post(QVPaymentRequest::kFinishedNotification);
    waitForAnswers("/api/order/lists", 5);
}

// A late next page belongs to the list before the reload. Appended to the new one, it would put
// old rows after the new first page and leave its own cursor behind.
TEST_F(TopUpHistoryTest, ANextPageAskedBeforeAReloadIsDropped) {
    replies["/api/order/lists"] = ordersPage(8801, 5);
    replies["/api/order/downmores"] = ordersPage(8796, 5);
    const auto list = openList();
    // Set after the list has opened and before the footer asks, so that the next page is the
    // request held.
    const auto held = hold("/api/order/downmores");
    ui::refreshFooter(*list->tableView())->beginRefreshing();
    // Makes sure that the request has reached the server before the reload starts; otherwise the
    // order under test would not be certain.
    ASSERT_TRUE(qvtest::runUntil([&] { return held->held() == 1; }, 20.0));
    // A top-up ends meanwhile: the reloaded first page shows before the old next page comes.
    replies["/api/order/lists"] = ordersPage(8901, 3);
    fnd::NotificationCenter::defaultCenter().post(QVPaymentRequest::kFinishedNotification);
    // Waits for the new rows themselves, as the count of answers could rise before the screen has
    // taken them in.
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return !list->ordersArray.empty() && list->ordersArray.front().orderNo == "QV8901"; }, 20.0));
    // The old page may arrive only now, when the new one is on show.
    held->open();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    // Runs what the late answer has queued on the main loop, so the checks below see its full
    // effect.
    fnd::RunLoop::main().runUntilIdle();
    // Three rows, where an appended old page would make eight.
    ASSERT_EQ(list->ordersArray.size(), 3u);
    EXPECT_EQ(list->ordersArray.back().orderNo, "QV8899");
    // The new page's cursor: 8901 - 3 + 1. The dropped page would have left "8792".
    EXPECT_EQ(list->topUpOrders->last_id, "8899");
}

TEST_F(TopUpHistoryTest, ARowOpensItsDetailWithItsRowsAndHeights) {
    // The row is unpaid while the detail's answer says completed, so the status on the detail
    // screen must come from its own request.
    replies["/api/order/lists"] = ordersPage(8801, 2, "1");
    Json detail = orderEntry(8801, "3");
    // Adds the words and values of the detail to the order's basic fields; "transfer_time" is null
    // and comes without a word of its own.
    detail.update(Json{{"order_no_word", "订单编号："}, {"trade_no", "1000000000000001"}, {"trade_no_word", "交易编号："},
                       {"type", "应用内购买"}, {"type_word", "支付方式："}, {"add_time", "2026-12-14 20:31:05"},
                       {"add_time_word", "下单时间："}, {"transfer_time", nullptr}, {"sum_word", "支付金额："},
                       {"pay_price", "6.00元"}});
    replies["/api/order/detail"] = {{"status", true}, {"data", detail}};
    const auto list = openList();
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(0, 0));
    settle();
    const auto screen = std::dynamic_pointer_cast<QVTopUpDetailViewController>(top());
    ASSERT_TRUE(screen);
    // The number is passed on from the row and then used as the detail's request parameter.
    EXPECT_EQ(screen->orderNo(), "QV8801");
    waitForAnswers("/api/order/detail", 1);
    EXPECT_EQ(lastRequestFor("/api/order/detail").param("order_no"), "QV8801");
    ASSERT_TRUE(screen->tableView());
    auto& table = *screen->tableView();
    EXPECT_EQ(table.style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(table.numberOfRowsInSection(1), 5);
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).size.height, 120);
    // The same spacing as the tipping detail: 0.001 + 120 + 0.001 + 15 = 135.002.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(0, 1)).origin.y, 0.001 + 120 + 0.001 + 15);
    EXPECT_EQ(table.rectForRowAtIndexPath(ui::IndexPath::forRow(4, 1)).size.height, 50);
    const auto head = std::dynamic_pointer_cast<QVTopUpDetailViewCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->statusLabel->text(), "已完成");
    EXPECT_TRUE(head->statusImageView->image());
    EXPECT_EQ(head->sumLabel->text(), "60");
    // The line under the sum takes "pay_price", the money paid, while the sum above it is the
    // number of coins.
    EXPECT_EQ(head->contentLabel->attributedText()->string(), "支付金额：6.00元");
    // The fifth row stands for the null transfer time: it keeps its place with an empty text.
    const std::vector<std::string> rows{"订单编号：QV8801", "交易编号：1000000000000001", "支付方式：应用内购买",
                                        "下单时间：2026-12-14 20:31:05", ""};
    for (long index = 0; index < 5; ++index)
        EXPECT_EQ(table.cellForRowAtIndexPath(ui::IndexPath::forRow(index, 1))->textLabel()->text(), rows[index]) << index;
    coinstest::renderPicture(shell->window, "top-up-detail.png");
}

// Each case opens a screen of its own, because the load starts when the screen is pushed.
TEST_F(TopUpHistoryTest, ARefusedOrUnreadableDetailShowsItsMessage) {
    const struct Case {
        Json reply;
        std::string toast;
    } cases[] = {
        {{{"status", false}, {"msg", "订单不存在"}}, "订单不存在"},
        {"not a dictionary", "数据格式无法解析"},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        replies["/api/order/detail"] = c.reply;
        auto screen = ui::ViewController::create<QVTopUpDetailViewController>();
        // Must come before the push, which sends the number.
        screen->setOrderNo("QV1");
        push(screen);
        waitForAnswers("/api/order/detail", ++sent);
        EXPECT_EQ(shownToast(), c.toast);
        // Without an order there is nothing to lay out, so no table is made.
        EXPECT_FALSE(screen->tableView());
        shell->rootNAVC->popViewControllerAnimated(false);
        settle();
        // Lets the toast go, so the next case cannot read this one's message.
        qvtest::advance(4);
    }
}

// Calls the promise versions directly, without a screen; an empty dictionary is enough for them to
// settle.
TEST_F(TopUpHistoryTest, ThePromiseClientsOrderCalls) {
    auto& helper = QVAPIHelper::sharedInstance();
    replies["/api/order/lists"] = Json::object();
    replies["/api/order/downmores"] = Json::object();
    replies["/api/order/detail"] = Json::object();
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchTopUpOrderLists(helper)));
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchTopUpOrderDownMoresWithLastId(helper, "8797")));
    EXPECT_EQ(lastRequestFor("/api/order/downmores").param("last_id"), "8797");
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchTopUpOrderDetailWithOrderNo(helper, "QV 1")));
    // The blank in "QV 1" shows that the value is encoded for the query and reaches the server
    // whole.
    EXPECT_EQ(lastRequestFor("/api/order/detail").param("order_no"), "QV 1");
}

}  // namespace
