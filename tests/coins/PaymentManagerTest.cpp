// Buying a coin product through the store stand-in: the refusals, the product asked for, the
// failures, the receipt as Base64 saved before the transaction is finished, an unreadable
// receipt, silent restored and deferred transactions, a paid leftover completing a purchase
// without a second payment, transactions no purchase waits for left in the queue, and a purchase
// the receipt cannot list left for the next start.

#include "coins/QVPaymentManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

struct Outcome {
    bool success = false;
    std::string message;
    std::string receipt;
    // Whether the purchase's transaction was still unfinished when the callback ran.
    bool unfinishedDuringCallback = false;
};

// A signing key of the store's kind (Ed25519, PKCS #8 in Base64).
constexpr const char* kSigningKey = "MC4CAQAwBQYDK2VwBCIEIMCjJqkm6HkosgChWO8FcjS/6hmWXYqUm29aaX+rp2Hr";

// Makes every write of the store receipt fail, as a full disk would, while it lives.
struct ReceiptWriteFault {
    ReceiptWriteFault() {
        fnd::AtomicFile::setFaultHookForTesting([](fnd::AtomicWriteStep, const std::filesystem::path& target) {
            return target == svc::Store::appStoreReceiptPath();
        });
    }
    ~ReceiptWriteFault() { fnd::AtomicFile::setFaultHookForTesting(nullptr); }
    ReceiptWriteFault(const ReceiptWriteFault&) = delete;
    ReceiptWriteFault& operator=(const ReceiptWriteFault&) = delete;
};

// The transaction identifiers a Base64 receipt of the store lists.
std::vector<std::string> listedTransactions(const std::string& receipt) {
    const auto text = fnd::base64Decode(receipt);
    const fnd::Json json = text ? fnd::Json::parse(*text, nullptr, false) : fnd::Json();
    std::vector<std::string> listed;
    if (!json.is_object() || !json.contains("in_app")) return listed;
    for (const auto& purchase : json["in_app"]) listed.push_back(purchase.value("transaction_id", ""));
    return listed;
}

svc::StoreProduct product(const std::string& id) { return {id, id + " title", id + " description", 6, "zh_CN@currency=CNY"}; }

// The receipt file as the manager reports it.
std::string receiptFileInBase64() {
    const auto bytes = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
    return bytes ? fnd::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                 : std::string();
}

class PaymentManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store().addProductForTesting(product("com.quorvex.coins.60"));
        store().addProductForTesting(product("com.quorvex.coins.300"));
        store().setReceiptSigningKeyForTesting(kSigningKey);
    }
    static svc::Store& store() { return svc::Store::shared(); }
    static svc::PaymentQueue& queue() { return svc::PaymentQueue::defaultQueue(); }
    // Starts a purchase and runs the loop until it has reported (or nothing more happens).
    std::vector<Outcome> buy(const std::string& id) {
        auto outcomes = std::make_shared<std::vector<Outcome>>();
        QVPaymentManager::sharedInstance()->startWithProductIdentifier(
            id, [outcomes, id](bool success, const std::string& message, const std::string& receipt) {
                bool unfinished = false;
                for (const auto& transaction : queue().transactions())
                    unfinished = unfinished || transaction.payment.productIdentifier == id;
                outcomes->push_back({success, message, receipt, unfinished});
                return true;
            });
        fnd::RunLoop::main().runUntilIdle();
        return *outcomes;
    }
    static svc::PaymentTransaction leftover(const std::string& id, svc::PaymentTransactionState state) {
        svc::PaymentTransaction transaction;
        transaction.payment.productIdentifier = id;
        transaction.transactionState = state;
        return transaction;
    }
};

TEST_F(PaymentManagerTest, APurchaseReportsTheReceiptOnceAndFinishesAfterTheCallback) {
    const auto outcomes = buy("com.quorvex.coins.300");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "付款成功");
    EXPECT_EQ(outcomes[0].receipt, receiptFileInBase64());
    EXPECT_TRUE(outcomes[0].unfinishedDuringCallback) << "the receipt is saved before the finish";
    ASSERT_EQ(queue().addedPayments().size(), 1u);
    EXPECT_EQ(queue().addedPayments()[0].productIdentifier, "com.quorvex.coins.300");
    EXPECT_TRUE(queue().transactions().empty());
    ASSERT_EQ(queue().finishedTransactionIdentifiers().size(), 1u);
    EXPECT_EQ(listedTransactions(outcomes[0].receipt), queue().finishedTransactionIdentifiers());
}

// A callback that could not keep the receipt leaves the paid transaction unfinished; the next
// purchase of the product for the same name completes with it, without a payment.
TEST_F(PaymentManagerTest, APurchaseWhoseReceiptWasNotKeptStaysUnfinishedForTheNextPurchaseOfItsName) {
    std::vector<bool> successes;
    const auto start = [&](bool keep) {
        QVPaymentManager::sharedInstance()->startWithProductIdentifier(
            "com.quorvex.coins.60", "order 1",
            [&successes, keep](bool success, const std::string&, const std::string&) {
                successes.push_back(success);
                return keep;
            });
        fnd::RunLoop::main().runUntilIdle();
    };
    start(false);
    ASSERT_EQ(queue().transactions().size(), 1u);
    EXPECT_EQ(queue().transactions()[0].transactionState, svc::PaymentTransactionState::Purchased);
    EXPECT_TRUE(queue().finishedTransactionIdentifiers().empty());
    start(true);
    EXPECT_EQ(successes, (std::vector<bool>{true, true}));
    EXPECT_EQ(queue().addedPayments().size(), 1u);
    EXPECT_TRUE(queue().transactions().empty());
}

TEST_F(PaymentManagerTest, RefusalsAndFailuresTellTheirMessage) {
    const struct Case {
        const char* name;
        std::function<void()> script;
        const char* product;
        const char* message;
        bool paymentAdded;
    } cases[] = {
        {"no payments", [] { store().setCanMakePaymentsForTesting(false); }, "com.quorvex.coins.60",
         "很抱歉，您无法购买该产品，请联系客服", false},
        {"unknown product", [] {}, "com.quorvex.coins.980", "产品数据为空", false},
        {"products request failed",
         [] { store().setProductsRequestErrorForTesting(fnd::Error{svc::kStoreErrorDomain, 0, "无法连接到 App Store", nullptr}); },
         "com.quorvex.coins.60", "无法连接到 App Store", false},
        {"products request failed silently",
         [] { store().setProductsRequestErrorForTesting(fnd::Error{svc::kStoreErrorDomain, 0, "", nullptr}); },
         "com.quorvex.coins.60", "付款失败", false},
        {"cancelled",
         [] {
             store().setPaymentOutcomeForTesting(
                 "com.quorvex.coins.60", {svc::PaymentTransactionState::Failed,
                                          fnd::Error{svc::kStoreErrorDomain, svc::kStoreErrorPaymentCancelled, "Cancelled", nullptr}});
         },
         "com.quorvex.coins.60", "用户取消交易", true},
        {"failed with a description",
         [] {
             store().setPaymentOutcomeForTesting(
                 "com.quorvex.coins.60", {svc::PaymentTransactionState::Failed, fnd::Error{svc::kStoreErrorDomain, 0, "无法连接", nullptr}});
         },
         "com.quorvex.coins.60", "无法连接", true},
        {"failed without one",
         [] { store().setPaymentOutcomeForTesting("com.quorvex.coins.60", {svc::PaymentTransactionState::Failed, std::nullopt}); },
         "com.quorvex.coins.60", "付款失败", true},
    };
    for (const auto& c : cases) {
        store().resetForTesting();
        QVPaymentManager::resetForTesting();
        SetUp();
        c.script();
        const auto outcomes = buy(c.product);
        ASSERT_EQ(outcomes.size(), 1u) << c.name;
        EXPECT_FALSE(outcomes[0].success) << c.name;
        EXPECT_EQ(outcomes[0].message, c.message) << c.name;
        EXPECT_EQ(queue().addedPayments().size(), c.paymentAdded ? 1u : 0u) << c.name;
        EXPECT_TRUE(queue().transactions().empty()) << c.name << ": a failed payment is finished";
    }
}

// Without a receipt that lists the purchase there is no proof of it: the paid transaction stays
// for the next try, which completes it without a payment once the receipt lists it.
TEST_F(PaymentManagerTest, APurchaseNoReadableReceiptListsStaysForTheNextTry) {
    const fnd::Json otherPurchase = {{"bundle_id", "com.quorvex.client"},
                                     {"in_app", fnd::Json::array({{{"transaction_id", "1000000000000099"}}})}};
    const std::string text = otherPurchase.dump();
    const struct {
        const char* what;
        std::optional<fnd::Bytes> receipt;
    } cases[] = {{"missing", std::nullopt},
                 {"no receipt", fnd::Bytes{'r', 'e', '+', '/', '='}},
                 {"another purchase's", fnd::Bytes(text.begin(), text.end())},
                 {"cut short", fnd::Bytes(text.begin(), text.end() - 3)},
                 {"too large", fnd::Bytes(svc::Store::kMaxReceiptBytes + 1, ' ')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().resetForTesting();
        QVPaymentManager::resetForTesting();
        SetUp();
        // Without the key the store leaves the receipt file as it is.
        store().setReceiptSigningKeyForTesting("");
        ASSERT_TRUE(store().setReceiptForTesting(c.receipt));
        const auto first = buy("com.quorvex.coins.60");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_FALSE(first[0].success);
        EXPECT_EQ(first[0].message, QVPaymentManager::kReceiptUnreadable);
        ASSERT_EQ(queue().transactions().size(), 1u);
        const auto paid = queue().transactions()[0];
        EXPECT_EQ(paid.transactionState, svc::PaymentTransactionState::Purchased);
        store().setReceiptSigningKeyForTesting(kSigningKey);
        ASSERT_TRUE(store().recordPurchase(paid));
        // As large as the limit, it is read.
        auto listing = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
        ASSERT_TRUE(listing);
        listing->resize(svc::Store::kMaxReceiptBytes, ' ');
        ASSERT_TRUE(store().setReceiptForTesting(*listing));
        const auto second = buy("com.quorvex.coins.60");
        ASSERT_EQ(second.size(), 1u);
        EXPECT_TRUE(second[0].success);
        EXPECT_EQ(listedTransactions(second[0].receipt), std::vector<std::string>{paid.transactionIdentifier});
        EXPECT_EQ(queue().addedPayments().size(), 1u);
        EXPECT_TRUE(queue().transactions().empty());
    }
}

TEST_F(PaymentManagerTest, TransactionsNoPurchaseWaitsForStayAndRestoredOrDeferredOnesAreSilent) {
    // An earlier run's paid transaction reaches the manager as it registers, while nothing runs.
    queue().addUnfinishedTransactionForTesting(leftover("com.quorvex.coins.300", svc::PaymentTransactionState::Purchased));
    QVPaymentManager::sharedInstance();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(queue().transactions().size(), 1u);
    // A purchase of another product leaves it too; restored and deferred ones only log.
    store().setPaymentOutcomeForTesting("com.quorvex.coins.60", {svc::PaymentTransactionState::Deferred, std::nullopt});
    const auto deferred = buy("com.quorvex.coins.60");
    EXPECT_TRUE(deferred.empty());
    EXPECT_EQ(QVPaymentManager::sharedInstance()->purchasingProductIdentifier(), "com.quorvex.coins.60");
    QVPaymentManager::sharedInstance()->paymentQueueUpdatedTransactions(
        queue(), {leftover("com.quorvex.coins.60", svc::PaymentTransactionState::Restored),
                  leftover("com.quorvex.coins.300", svc::PaymentTransactionState::Purchased)});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(queue().transactions().size(), 2u);
    EXPECT_TRUE(queue().finishedTransactionIdentifiers().empty());
}

TEST_F(PaymentManagerTest, AnEarlierFailedTransactionOfTheProductIsFinishedAndDoesNotEndAFreshPurchase) {
    // An earlier run's failure of the same product, delivered as the manager registers, while a
    // purchase has started and has not paid yet.
    queue().addUnfinishedTransactionForTesting(leftover("com.quorvex.coins.60", svc::PaymentTransactionState::Failed));
    const std::string stale = queue().transactions().front().transactionIdentifier;
    store().setPaymentOutcomeForTesting("com.quorvex.coins.60", {svc::PaymentTransactionState::Deferred, std::nullopt});
    EXPECT_TRUE(buy("com.quorvex.coins.60").empty());
    EXPECT_EQ(queue().finishedTransactionIdentifiers(), std::vector<std::string>{stale});
    // One that was in the queue before the payment and is reported after it.
    QVPaymentManager::resetForTesting();
    QVPaymentManager::sharedInstance();
    fnd::RunLoop::main().runUntilIdle();
    queue().addUnfinishedTransactionForTesting(leftover("com.quorvex.coins.300", svc::PaymentTransactionState::Failed));
    const auto older = queue().transactions().back();
    store().setPaymentOutcomeForTesting("com.quorvex.coins.300", {svc::PaymentTransactionState::Deferred, std::nullopt});
    EXPECT_TRUE(buy("com.quorvex.coins.300").empty());
    QVPaymentManager::sharedInstance()->paymentQueueUpdatedTransactions(queue(), {older});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(QVPaymentManager::sharedInstance()->purchasingProductIdentifier(), "com.quorvex.coins.300");
    EXPECT_EQ(queue().finishedTransactionIdentifiers(), (std::vector<std::string>{stale, older.transactionIdentifier}));
}

TEST_F(PaymentManagerTest, TheCallbackIsToldOnceAndAReplacedOneNotAtAll) {
    std::vector<std::string> told;
    QVPaymentManager::sharedInstance()->startWithProductIdentifier(
        "com.quorvex.coins.60", [&](bool, const std::string& message, const std::string&) {
            told.push_back("first " + message);
            return true;
        });
    QVPaymentManager::sharedInstance()->startWithProductIdentifier(
        "com.quorvex.coins.60", [&](bool, const std::string& message, const std::string&) {
            told.push_back("second " + message);
            return true;
        });
    fnd::RunLoop::main().runUntilIdle();
    // Only the second start buys, and its callback hears it once.
    EXPECT_EQ(told, std::vector<std::string>{"second 付款成功"});
    EXPECT_EQ(queue().addedPayments().size(), 1u);
    EXPECT_TRUE(queue().transactions().empty());
}

// A paid purchase whose receipt cannot be written while an older receipt is there is not
// reported (the older receipt does not list it): it stays unfinished and kept, and the next start
// drives it again; the receipt then lists it, and buying the product completes it unpaid.
TEST_F(PaymentManagerTest, APurchaseTheReceiptCannotListWaitsForTheNextStart) {
    store().setReceiptSigningKeyForTesting(kSigningKey);
    ASSERT_EQ(buy("com.quorvex.coins.300").size(), 1u);
    const auto older = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
    ASSERT_TRUE(older);
    {
        const ReceiptWriteFault fault;
        EXPECT_TRUE(buy("com.quorvex.coins.60").empty()) << "no success with the older receipt";
    }
    ASSERT_EQ(queue().transactions().size(), 1u);
    const std::string paid = queue().transactions()[0].transactionIdentifier;
    EXPECT_EQ(queue().transactions()[0].transactionState, svc::PaymentTransactionState::Purchasing);
    EXPECT_EQ(queue().finishedTransactionIdentifiers().size(), 1u);
    EXPECT_EQ(fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath()), older);

    // The process ends; the next start takes the kept transaction back.
    fnd::RunLoop::main().resetForTesting();
    QVPaymentManager::resetForTesting();
    queue().resetForTesting();
    queue().restoreUnfinished();
    fnd::RunLoop::main().runUntilIdle();
    const auto outcomes = buy("com.quorvex.coins.60");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    const auto listed = listedTransactions(outcomes[0].receipt);
    EXPECT_NE(std::find(listed.begin(), listed.end(), paid), listed.end()) << outcomes[0].receipt;
    EXPECT_TRUE(queue().addedPayments().empty()) << "no second payment";
    EXPECT_TRUE(queue().transactions().empty());
}

// A payment left purchasing is driven only while the store can sign: a start without the store
// description reports nothing (an older receipt would be taken for its proof); a start with it
// completes the purchase with a receipt of its own.
TEST_F(PaymentManagerTest, APurchaseLeftGoingIsDrivenOnlyByAStoreThatCanSignItsReceipt) {
    const auto storeFile = svc::Store::storeFilePath();
    const std::string description =
        fnd::Json{{"receiptSigningKey", kSigningKey},
                  {"products", {{{"identifier", "com.quorvex.coins.60"}, {"price", 6}},
                                {{"identifier", "com.quorvex.coins.300"}, {"price", 30}}}}}
            .dump();
    ASSERT_TRUE(fnd::FileSystem::createDirectory(storeFile.parent_path()) &&
                fnd::AtomicFile::write(storeFile, description));
    std::string error;
    ASSERT_TRUE(store().loadStoreFile(error)) << error;
    ASSERT_EQ(buy("com.quorvex.coins.300").size(), 1u);
    const auto older = fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath());
    ASSERT_TRUE(older);
    queue().addUnfinishedTransactionForTesting(
        leftover("com.quorvex.coins.60", svc::PaymentTransactionState::Purchasing));
    const std::string going = queue().transactions()[0].transactionIdentifier;
    const auto restart = [&] {
        fnd::RunLoop::main().resetForTesting();
        QVPaymentManager::resetForTesting();
        queue().resetForTesting();
        store().loadStoreFile(error);
        QVPaymentManager::sharedInstance();
        fnd::RunLoop::main().runUntilIdle();
    };

    ASSERT_TRUE(fnd::FileSystem::removeItem(storeFile));
    restart();
    ASSERT_EQ(queue().transactions().size(), 1u);
    EXPECT_EQ(queue().transactions()[0].transactionState, svc::PaymentTransactionState::Purchasing);
    const auto unsold = buy("com.quorvex.coins.60");
    ASSERT_EQ(unsold.size(), 1u);
    EXPECT_FALSE(unsold[0].success) << "the store sells nothing";
    EXPECT_EQ(fnd::FileSystem::readFile(svc::Store::appStoreReceiptPath()), older);

    ASSERT_TRUE(fnd::AtomicFile::write(storeFile, description));
    restart();
    const auto outcomes = buy("com.quorvex.coins.60");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    const auto listed = listedTransactions(outcomes[0].receipt);
    EXPECT_NE(std::find(listed.begin(), listed.end(), going), listed.end()) << outcomes[0].receipt;
    EXPECT_TRUE(queue().addedPayments().empty()) << "no second payment";
    EXPECT_TRUE(queue().transactions().empty());
}

}  // namespace
