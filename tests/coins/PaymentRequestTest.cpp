// A coin top-up as a state machine against a loopback coin service and the scripted store: the
// whole road with the receipt saved and sent, the busy guard, the order, change-pay and check
// answers, resuming an order with its stored receipt, and the pending orders kept on disk.

#include "coins/QVAPIHelperTopUp.h"
#include "coins/QVPaymentManager.h"
#include "coins/QVPaymentRequest.h"
#include "core/AppConfig.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/services/Store.h"
#include "tests/coins/CoinsTestSupport.h"

namespace {

using coinstest::Json;

// Bytes whose Base64 holds "+", "/" and "=" ("++++////AQ==").
constexpr const char* kReceiptBytes = "\xfb\xef\xbe\xff\xff\xff\x01";
// A signing key of the store's kind (Ed25519, PKCS #8 in Base64).
constexpr const char* kRequestSigningKey = "MC4CAQAwBQYDK2VwBCIEIMCjJqkm6HkosgChWO8FcjS/6hmWXYqUm29aaX+rp2Hr";

// Fixture for top-ups run through the shared QVPaymentRequest. The coin service's three answers
// are plain fields, and each test sets the ones it needs before it starts a request. Results come
// back on two paths, the completion handler (`ends`) and the finished notification
// (`notifications`), and tests compare both, so an end reported on only one of them shows up.
class PaymentRequestTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        AppConfig::sharedManager().encourage = {{"enable", "enable"}, {"domain", "coin.qv.quorvex.test"}};
        // This identifier has to equal the `product_no` in the default `order` answer, because
        // that answer names the product which is then bought.
        svc::Store::shared().addProductForTesting({"com.quorvex.coins.60", "60金币", "60 coins", 6, "zh_CN@currency=CNY"});
        svc::Store::shared().setReceiptSigningKeyForTesting(kRequestSigningKey);
        // The three route lambdas read their field when a request arrives, not when the route is
        // set up. A test can therefore assign a new `order`, `changepay` or `checksign` between
        // two top-ups without registering a route again.
        plain.route("GET", "/api/order/add", [this](const auto&) { return qvtest::Reply::json(order.dump()); });
        plain.route("GET", "/api/order/changepay", [this](const auto&) { return qvtest::Reply::json(changepay.dump()); });
        plain.route("POST", "/api/alipay/checksign", [this](const auto&) { return qvtest::Reply::json(checksign.dump()); });
        fnd::NotificationCenter::defaultCenter().addObserver(this, QVPaymentRequest::kFinishedNotification,
                                                             [this](const fnd::Notification&) { ++notifications; });
    }
    void TearDown() override {
        // The observer's handler holds `this`, so it has to go before the fixture does; a later
        // notification would otherwise count into a destroyed object.
        fnd::NotificationCenter::defaultCenter().removeObserver(this);
        CoinsTest::TearDown();
    }
    // Each call of the handler appends an entry, so a top-up that ended twice would leave two
    // entries instead of hiding the first. The handler holds `this` and must not outlive the
    // fixture.
    QVPaymentRequest::CompletionHandler recorder() {
        return [this](bool status, const std::string& message) { ends.emplace_back(status, message); };
    }
    // Runs until the top-up has ended (or the limit).
    void waitForEnd(std::size_t count = 1) {
        // `count` is the total number of ends since the test began, not the number of new ones, so
        // a test with several top-ups passes 1, 2, 3. More ends than asked for also satisfy the
        // wait; a test that needs an exact number checks the size itself.
        EXPECT_TRUE(qvtest::runUntil([&] { return ends.size() >= count; }, 20.0));
        // Loads still under way and work queued on the main loop are run out here, so that a late
        // notification or request is already counted when the test goes on to compare.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        fnd::RunLoop::main().runUntilIdle();
    }
    // The store's receipt file in Base64, as a purchase hands it on.
    static std::string receipt() {
        // The file is read again at each call, so the result follows the latest purchase. A
        // missing file gives an empty string, and two empty strings would compare equal; that is
        // why the first test requires a non-empty receipt before it compares.
        const auto bytes = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
        return bytes ? fnd::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                     : std::string();
    }

    // `data` is a list whose entry holds the order number and the product. The number given here,
    // QV9001, is the one that later requests and the stored receipt are looked up by.
    Json order = {{"status", true}, {"data", Json::array({{{"order_no", "QV9001"}, {"product_no", "com.quorvex.coins.60"}}})}};
    Json changepay = {{"status", true}, {"msg", ""}};
    Json checksign = {{"status", true}, {"msg", "充值成功"}};
    std::vector<std::pair<bool, std::string>> ends;
    int notifications = 0;
};

// One top-up through all three service calls and the store. The order number comes only from the
// service's first answer, so finding it in both later requests and in the stored entry shows that
// it was carried along.
TEST_F(PaymentRequestTest, ATopUpOrdersBuysSavesTheReceiptAndHasItChecked) {
    auto& request = QVPaymentRequest::sharedInstance();
    request.addOrderWithUserId("u 1", "60", "7", recorder());
    // The run loop has not turned since the call, so the busy state must be set inside
    // addOrderWithUserId itself and not when the first answer arrives.
    EXPECT_TRUE(request.isBusy());
    // A second top-up is told at once and changes nothing.
    std::vector<std::string> second;
    request.addOrderWithUserId("u", "300", "8", [&](bool, const std::string& message) { second.push_back(message); });
    // Compared without any waiting: the refusal has to reach the second handler before
    // addOrderWithUserId returns.
    EXPECT_EQ(second, std::vector<std::string>{QVPaymentRequest::kBusyMessage});
    waitForEnd();
    // The wait would accept more than one end, so the exact number is checked here before the
    // entry is read.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(true, std::string("充值成功")));
    // One notification for two requested top-ups: the one refused as busy posts none.
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(request.isBusy());
    const auto add = lastRequestFor("/api/order/add");
    // The space in the user ID shows that the value survives being escaped in the query and read
    // back.
    EXPECT_EQ(add.param("user_id"), "u 1");
    // The test passes no type; the request adds this value by itself.
    EXPECT_EQ(add.param("type"), "2");
    EXPECT_EQ(add.param("product_id"), "7");
    EXPECT_EQ(lastRequestFor("/api/order/changepay").param("order_no"), "QV9001");
    const auto check = lastRequestFor("/api/alipay/checksign");
    EXPECT_EQ(check.param("order_no"), "QV9001");
    EXPECT_FALSE(receipt().empty());
    EXPECT_EQ(check.param("sign"), receipt()) << "the receipt arrives as it was";
    EXPECT_EQ(svc::PaymentQueue::defaultQueue().addedPayments().size(), 1u);
    // The order keeps its receipt, on disk too.
    EXPECT_TRUE(request.isReceiptValidForOrderNo("QV9001"));
    // The file is read directly rather than through UserDefaults, so a receipt held only in memory
    // would fail here.
    const auto stored = fnd::PropertyList::readDictionary(fnd::UserDefaults::filePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[QVPaymentRequest::kPaymentProductsKey]["QV9001"], receipt());
}

// Five malformed order answers, all with the same end: the server data message, no payment added
// and no order recorded.
TEST_F(PaymentRequestTest, OrderAnswersWithoutAnOrderOrProductEndBeforeAnyPurchase) {
    // In turn: a list where a dictionary belongs, no `data`, an empty `data`, a product without an
    // order number, and an order number without a product.
    const Json cases[] = {
        Json::array({1}),
        {{"status", true}},
        {{"data", Json::array()}},
        {{"data", Json::array({{{"product_no", "com.quorvex.coins.60"}}})}},
        {{"data", Json::array({{{"order_no", "QV9002"}}})}},
    };
    std::size_t count = 0;
    for (const auto& answer : cases) {
        order = answer;
        // The same shared request serves each round, so this also shows that a failed order clears
        // the busy state; otherwise the next round would end with the busy message.
        QVPaymentRequest::sharedInstance().addOrderWithUserId("u", "60", "7", recorder());
        waitForEnd(++count);
        EXPECT_EQ(ends.back(), std::make_pair(false, std::string(QVPaymentRequest::kServerDataMessage))) << answer.dump();
    }
    EXPECT_EQ(notifications, static_cast<int>(count));
    EXPECT_TRUE(svc::PaymentQueue::defaultQueue().addedPayments().empty());
    // The last answer did hold an order number, QV9002, yet it is not recorded either: an order
    // needs both values before it is kept.
    EXPECT_TRUE(QVPaymentRequest::sharedInstance().paymentProducts().empty());
}

// Resumes an order that already has a receipt, so each round goes from changepay to checksign
// without the store. Changepay decides whether the check is sent at all; if it is, the check's
// answer decides the end.
TEST_F(PaymentRequestTest, ChangePayAndCheckAnswersDecideTheEnd) {
    QVPaymentRequest::sharedInstance().saveWithReceipt("stored", "QV7");
    // The rows fix how answers are read. A status of true, 1 or "1" counts as success; 0, "0",
    // false or no status counts as failure. A failure without a `msg` gets the server data
    // message, while a success without one ends with an empty text. `checked` tells whether the
    // round should reach checksign.
    const struct Case {
        Json changepay;
        Json checksign;
        bool status;
        std::string message;
        bool checked;
    } cases[] = {
        {{{"status", true}}, {{"status", true}, {"msg", "充值成功"}}, true, "充值成功", true},
        {{{"status", 1}}, {{"status", "1"}}, true, "", true},
        {{{"status", "1"}}, {{"status", false}, {"msg", "支付凭证无效"}}, false, "支付凭证无效", true},
        {{{"status", "1"}}, "[]", false, QVPaymentRequest::kServerDataMessage, true},
        {{{"status", 0}, {"msg", "订单已关闭"}}, nullptr, false, "订单已关闭", false},
        {{{"status", "0"}}, nullptr, false, QVPaymentRequest::kServerDataMessage, false},
        {{{"msg", "x"}}, nullptr, false, "x", false},
        {Json::array(), nullptr, false, QVPaymentRequest::kServerDataMessage, false},
    };
    std::size_t count = 0;
    std::size_t checks = 0;
    for (const auto& c : cases) {
        changepay = c.changepay;
        // A string in the table stands for a list answer: "[]" would otherwise be sent as a quoted
        // JSON string. Rows with nullptr are those that stop at changepay, so their null is never
        // fetched.
        checksign = c.checksign.is_string() ? Json::array() : c.checksign;
        // Tested before each round, since neither a successful check nor a refused one may remove
        // the stored receipt.
        EXPECT_TRUE(QVPaymentRequest::sharedInstance().isReceiptValidForOrderNo("QV7"));
        QVPaymentRequest::sharedInstance().requestProductStatusWithOrderNo("QV7", recorder());
        waitForEnd(++count);
        EXPECT_EQ(ends.back(), std::make_pair(c.status, c.message)) << c.changepay.dump();
        // The bool adds 0 or 1 to a running total, as requestsFor counts over the whole test: the
        // total reaches 4 after the fourth row and stays there for the other four.
        checks += c.checked;
        EXPECT_EQ(requestsFor("/api/alipay/checksign"), checks) << c.changepay.dump();
    }
    EXPECT_EQ(lastRequestFor("/api/alipay/checksign").param("sign"), "stored");
    // Resuming with the stored receipt buys nothing.
    EXPECT_TRUE(svc::PaymentQueue::defaultQueue().addedPayments().empty());
    EXPECT_EQ(notifications, static_cast<int>(count));
}

// An order's entry has three states here: absent, which is refused; present but empty, which means
// known and not yet paid; and holding a receipt. The steps take QV8 from the second state to the
// third, with a cancelled purchase in between.
TEST_F(PaymentRequestTest, ResumingBuysAgainAndAnUnknownOrderIsRefused) {
    auto& request = QVPaymentRequest::sharedInstance();
    request.requestProductStatusWithOrderNo("QV404", recorder());
    waitForEnd(1);
    EXPECT_EQ(ends.back(), std::make_pair(false, std::string("订单不存在，如有疑问，请联系客服")));
    // A cancelled purchase keeps the order's empty entry; the next try buys and sends its receipt.
    request.saveWithOrderNo("QV8");
    // Code 2 in the store's error domain is a cancellation by the user. The error's own text is
    // empty, so the message expected below must be chosen from the code.
    svc::Store::shared().setPaymentOutcomeForTesting(
        "com.quorvex.coins.60", {svc::PaymentTransactionState::Failed, fnd::Error{svc::kStoreErrorDomain, 2, "", nullptr}});
    request.startTransactionWithProductIdentifier("com.quorvex.coins.60", "QV8", recorder());
    waitForEnd(2);
    EXPECT_EQ(ends.back(), std::make_pair(false, std::string("用户取消交易")));
    EXPECT_EQ(request.paymentProducts()["QV8"], "");
    // An empty outcome takes the scripted failure away, so the next purchase of this product
    // succeeds.
    svc::Store::shared().setPaymentOutcomeForTesting("com.quorvex.coins.60", {});
    request.startTransactionWithProductIdentifier("com.quorvex.coins.60", "QV8", recorder());
    waitForEnd(3);
    EXPECT_EQ(ends.back(), std::make_pair(true, std::string("充值成功")));
    EXPECT_EQ(request.paymentProducts()["QV8"], receipt());
    EXPECT_EQ(request.paymentProducts().size(), 1u) << "the refused order was never recorded";
    // The refusal of the unknown order and the cancelled purchase are announced too, unlike a
    // refusal for being busy.
    EXPECT_EQ(notifications, 3);
}

// A paid purchase left unfinished completes the order and account it was bought for, and no
// other order of that product, nor that order under another account: those pay for themselves.
TEST_F(PaymentRequestTest, AKeptPaidPurchaseCompletesOnlyItsOwnOrderOfItsOwnAccount) {
    auto& account = QVAccount::sharedInstance();
    auto& queue = svc::PaymentQueue::defaultQueue();
    account.setUserName("球迷小王");
    svc::PaymentTransaction kept;
    // The owner is made from the order number and the user name set at this moment, so setUserName
    // has to come first. That pair is what ties the purchase to QV1 of this account.
    kept.payment = {"com.quorvex.coins.60", 1, QVPaymentRequest::paymentOwnerOf("QV1")};
    kept.transactionState = svc::PaymentTransactionState::Purchased;
    queue.addUnfinishedTransactionForTesting(kept);
    ASSERT_TRUE(svc::Store::shared().recordPurchase(queue.transactions().front()));
    // The test sets no identifier on `kept`, so it is read from the queue's transaction. It is
    // copied because that transaction leaves the queue in the last round.
    const std::string keptId = queue.transactions().front().transactionIdentifier;
    // Another order of the same account pays (1), the same order under another account pays again
    // (2), and the true owner adds nothing (still 2). The matching row must come last, as it uses
    // the kept purchase up.
    const struct {
        const char* orderNo;
        const char* user;
        std::size_t payments;  // added to the queue so far
    } cases[] = {{"QV2", "球迷小王", 1}, {"QV1", "球迷小李", 2}, {"QV1", "球迷小王", 2}};
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.orderNo) + " " + c.user);
        account.setUserName(c.user);
        QVPaymentRequest::sharedInstance().startTransactionWithProductIdentifier("com.quorvex.coins.60", c.orderNo,
                                                                                 recorder());
        waitForEnd(++count);
        EXPECT_EQ(ends.back(), std::make_pair(true, std::string("充值成功")));
        EXPECT_EQ(queue.addedPayments().size(), c.payments);
        const auto& finished = queue.finishedTransactionIdentifiers();
        // The kept transaction must stay unfinished through the first two rounds and be finished
        // exactly once in the third; counting also catches one that is finished twice.
        EXPECT_EQ(std::count(finished.begin(), finished.end(), keptId), count == 3 ? 1 : 0);
    }
    // The two payments made on the way are finished as well, so nothing is left to be delivered at
    // a next start.
    EXPECT_TRUE(queue.transactions().empty());
}

// The preferences file cannot be opened in this run (a link whose file is away), so the receipt
// lives in memory only, and the order's check fails: the paid purchase stays unfinished. At the
// next start, with the file back, the order's payment completes with that purchase, unpaid.
TEST_F(PaymentRequestTest, APurchaseWhoseReceiptIsNotKeptCompletesTheOrderAfterARestartWithoutASecondPayment) {
    namespace fs = std::filesystem;
    auto& defaults = fnd::UserDefaults::standard();
    auto& queue = svc::PaymentQueue::defaultQueue();
    const fs::path file = fnd::UserDefaults::filePath();
    const fs::path away = file.parent_path() / "away.plist";
    // Written out before the file is moved, so that `away` holds the preferences as they stood
    // before the top-up.
    ASSERT_TRUE(defaults.synchronize());
    if (fs::exists(file)) {
        fs::rename(file, away);
    } else {
        // Both branches leave a file at `away`, which the rename at the second start relies on.
        ASSERT_TRUE(fnd::PropertyList::write(away, Json::object()));
    }
    fs::create_symlink(file.parent_path() / "back.plist", file);
    // Must follow the link's creation, so that the preferences start over with the file already
    // out of reach.
    defaults.resetForTesting();
    checksign = {{"status", false}, {"msg", "网络繁忙"}};
    QVPaymentRequest::sharedInstance().addOrderWithUserId("u", "60", "7", recorder());
    waitForEnd(1);
    EXPECT_EQ(ends.back(), std::make_pair(false, std::string("网络繁忙")));
    ASSERT_EQ(queue.transactions().size(), 1u);
    // The order failed but the payment went through: the transaction has to remain Purchased and
    // unfinished, because it is now the only lasting trace of what was paid.
    EXPECT_EQ(queue.transactions()[0].transactionState, svc::PaymentTransactionState::Purchased);
    EXPECT_TRUE(queue.finishedTransactionIdentifiers().empty());

    // The next start: the preferences are back and the store takes its kept transactions back.
    fs::remove(file);
    // The link was removed just before (the removal takes the link, not its target), so the
    // preferences return to their path as they were before the top-up, without its receipt.
    fs::rename(away, file);
    defaults.resetForTesting();
    QVPaymentManager::resetForTesting();
    // This also clears the first run's payment from the list; the check for no second payment
    // below depends on it. restoreUnfinished must come afterwards, or the reset would drop what it
    // brought back.
    queue.resetForTesting();
    queue.restoreUnfinished();
    fnd::RunLoop::main().runUntilIdle();
    // Guards the premise: with a stored receipt the order could be completed from that, and the
    // kept purchase would not be put to use.
    ASSERT_FALSE(QVPaymentRequest::sharedInstance().isReceiptValidForOrderNo("QV9001"));
    checksign = {{"status", true}, {"msg", "充值成功"}};
    // The number has to be the one the first run received, QV9001, since the kept purchase belongs
    // to that order alone.
    QVPaymentRequest::sharedInstance().startTransactionWithProductIdentifier("com.quorvex.coins.60", "QV9001",
                                                                             recorder());
    waitForEnd(2);
    EXPECT_EQ(ends.back(), std::make_pair(true, std::string("充值成功")));
    EXPECT_TRUE(queue.addedPayments().empty()) << "no second payment";
    EXPECT_TRUE(queue.transactions().empty());
    EXPECT_EQ(lastRequestFor("/api/alipay/checksign").param("sign"), receipt());
    // With the file back in place the receipt now reaches the disk, which the first run could not
    // achieve.
    const auto stored = fnd::PropertyList::readDictionary(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[QVPaymentRequest::kPaymentProductsKey]["QV9001"], receipt());
}

// Calls the clients directly, without QVPaymentRequest, to see that each promise settles and what
// is sent.
TEST_F(PaymentRequestTest, ThePromiseClientsCalls) {
    auto& helper = QVAPIHelper::sharedInstance();
    // The fixture has no route for this path, so the test adds its own.
    plain.route("GET", "/api/user/rechargelists", [](const auto&) { return qvtest::Reply::json("{}"); });
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchUserRechargeLists(helper)));
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchTopUpOrderAddWithUserId(helper, "u", "60", "7")));
    EXPECT_EQ(lastRequestFor("/api/order/add").param("type"), "2");
    // The bytes hold no zero, so the conversion from a C string keeps all seven: two groups of
    // three and one byte left over give 12 characters, the last two of them padding.
    const std::string encoded = fnd::base64Encode(kReceiptBytes);
    EXPECT_EQ(encoded, "++++////AQ==");
    EXPECT_TRUE(settled(QVAPIHelperTopUp::fetchTopUpOrderPayChecksignWithOrderNo(helper, "QV1", encoded)));
    // In a form body a bare "+" is read back as a space, so equality here shows that the value was
    // escaped before it was sent.
    EXPECT_EQ(lastRequestFor("/api/alipay/checksign").param("sign"), encoded);
}

}  // namespace
