#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/Store.h"
#include "platform/services/StoreProductViewController.h"
#include "tests/support/TestEnvironment.h"

using namespace svc;

namespace {

struct Buyer : ProductsRequestDelegate, PaymentTransactionObserver {
    std::vector<std::string> events;
    void productsRequestDidReceiveResponse(ProductsRequest&, const ProductsResponse& response) override {
        std::string line = "response";
        for (const auto& p : response.products) line += " " + p.productIdentifier;
        for (const auto& id : response.invalidProductIdentifiers) line += " !" + id;
        events.push_back(line);
    }
    void requestDidFinish(ProductsRequest&) override { events.push_back("finish"); }
    void requestDidFailWithError(ProductsRequest&, const fnd::Error& e) override {
        events.push_back("fail " + e.localizedDescription);
    }
    void paymentQueueUpdatedTransactions(PaymentQueue&, const std::vector<PaymentTransaction>& list) override {
        for (const auto& t : list) {
            events.push_back("state " + std::to_string(static_cast<int>(t.transactionState)) +
                             (t.error ? " code " + std::to_string(t.error->code) : ""));
            last = t;
        }
    }
    void paymentQueueRemovedTransactions(PaymentQueue&, const std::vector<PaymentTransaction>& list) override {
        events.push_back("removed " + std::to_string(list.size()));
    }
    PaymentTransaction last;
};

struct PageDelegate : StoreProductViewControllerDelegate {
    int finished = 0;
    void productViewControllerDidFinish(StoreProductViewController&) override { ++finished; }
};

}  // namespace

TEST(StoreTest, ProductsRequestListsKnownAndUnknownIdentifiers) {
    Store::shared().addProductForTesting({"coin.6", "60金币", "desc", 6, "zh_CN@currency=CNY"});
    auto buyer = std::make_shared<Buyer>();
    {
        auto request = ProductsRequest::create({"coin.6", "coin.x"});
        request->setDelegate(buyer);
        request->start();
    }  // the started request keeps itself alive
    Store::shared().setProductsRequestErrorForTesting(fnd::Error{kStoreErrorDomain, 0, "offline", nullptr});
    auto failing = ProductsRequest::create({"coin.6"});
    failing->setDelegate(buyer);
    fnd::RunLoop::main().runUntilIdle();
    failing->start();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(buyer->events, (std::vector<std::string>{"response coin.6 !coin.x", "finish", "fail offline"}));
}

TEST(StoreTest, PaymentGoesThroughPurchasingToItsScriptedEndUntilFinished) {
    auto buyer = std::make_shared<Buyer>();
    auto& queue = PaymentQueue::defaultQueue();
    queue.addTransactionObserver(buyer);
    Store::shared().setPaymentOutcomeForTesting(
        "coin.12",
        {PaymentTransactionState::Failed, fnd::Error{kStoreErrorDomain, kStoreErrorPaymentCancelled, "", nullptr}});
    queue.addPayment({"coin.6"});
    queue.addPayment({"coin.12"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(buyer->events, (std::vector<std::string>{"state 0", "state 0", "state 1", "state 2 code 2"}));
    EXPECT_EQ(queue.transactions().size(), 2u);
    queue.finishTransaction(buyer->last);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(buyer->events.back(), "removed 1");
    ASSERT_EQ(queue.transactions().size(), 1u);
    EXPECT_EQ(queue.transactions()[0].transactionState, PaymentTransactionState::Purchased);
}

TEST(StoreTest, UnfinishedTransactionsReachANewObserver) {
    auto& queue = PaymentQueue::defaultQueue();
    queue.addUnfinishedTransactionForTesting({"", {"coin.6", 1}, PaymentTransactionState::Purchased, std::nullopt});
    auto buyer = std::make_shared<Buyer>();
    queue.addTransactionObserver(buyer);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(buyer->events, std::vector<std::string>{"state 1"});
    queue.removeTransactionObserver(buyer.get());
    EXPECT_EQ(queue.observerCount(), 0u);
    EXPECT_TRUE(PaymentQueue::canMakePayments());
    Store::shared().setCanMakePaymentsForTesting(false);
    EXPECT_FALSE(PaymentQueue::canMakePayments());
}

TEST(StoreTest, ReceiptFileIsWrittenAndRemoved) {
    const auto path = Store::appStoreReceiptPath();
    EXPECT_FALSE(fnd::FileSystem::exists(path));
    ASSERT_TRUE(Store::shared().setReceiptForTesting(fnd::Bytes{1, 2, 3}));
    EXPECT_EQ(fnd::FileSystem::readFile(path), (fnd::Bytes{1, 2, 3}));
    ASSERT_TRUE(Store::shared().setReceiptForTesting(std::nullopt));
    EXPECT_FALSE(fnd::FileSystem::exists(path));
}

TEST(StoreTest, ProductPageLoadsNumericItemsAndReportsItsFinish) {
    auto page = ui::ViewController::create<StoreProductViewController>();
    auto delegate = std::make_shared<PageDelegate>();
    page->setDelegate(delegate);
    std::vector<bool> loads;
    const auto record = [&](bool ok, const std::optional<fnd::Error>& e) { loads.push_back(ok && !e); };
    page->loadProduct("42", record);
    page->loadProduct("", record);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
    EXPECT_EQ(Store::shared().productPageLoads(), (std::vector<std::string>{"42", ""}));
    page->finishForTesting();
    EXPECT_EQ(delegate->finished, 1);
}
