/*
 * Plays a buyer against a local store, covering product requests, payments, the signed receipt,
 * the store description file and the file of unfinished transactions. A payment enters the queue
 * as purchasing, reaches its scripted outcome on the main run loop and stays queued until it is
 * finished. With a signing key set, a purchase goes into the receipt before observers hear of it.
 * Buyer notes what it is told as short strings, so whole sequences can be compared. A restart is
 * imitated by resetting the run loop and the queue and loading the store file again, after which
 * unfinished transactions are back.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Ed25519.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/services/Store.h"
#include "platform/services/StoreKeptTransactions.h"
#include "platform/services/StoreProductViewController.h"
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>

using namespace svc;

namespace {

// Serves as request delegate and queue observer at once, so the order between the two kinds of
// call is kept in one list.
struct Buyer : ProductsRequestDelegate, PaymentTransactionObserver {
    std::vector<std::string> events;
    void productsRequestDidReceiveResponse(ProductsRequest&, const ProductsResponse& response) override {
        // Known products are listed first and unknown identifiers follow with a "!", for example
        // "response coin.6 !coin.x".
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
            // The state is written as its number: 0 is purchasing, 1 purchased and 2 failed. A
            // cancelled payment thus reads "state 2 code 2", and the code part is left out when
            // there is no error.
            events.push_back("state " + std::to_string(static_cast<int>(t.transactionState)) +
                             (t.error ? " code " + std::to_string(t.error->code) : ""));
            // Overwritten with each transaction, so after a run it holds the one reported last.
            last = t;
            if (t.transactionState == PaymentTransactionState::Purchased)
                receiptOnPurchase.push_back(fnd::FileSystem::exists(Store::appStoreReceiptPath()));
        }
    }
    void paymentQueueRemovedTransactions(PaymentQueue&, const std::vector<PaymentTransaction>& list) override {
        events.push_back("removed " + std::to_string(list.size()));
    }
    PaymentTransaction last;
    // Whether the receipt file existed at the moment a purchase was reported, one entry per
    // report. It is recorded inside the callback because a check made after the loop could not
    // tell which came first.
    std::vector<bool> receiptOnPurchase;
};

// A signing key of the store's kind (Ed25519, PKCS #8 in Base64) and its public key.
constexpr const char* kSigningKey = "MC4CAQAwBQYDK2VwBCIEIMCjJqkm6HkosgChWO8FcjS/6hmWXYqUm29aaX+rp2Hr";
constexpr const char* kPublicKey = "MCowBQYDK2VwAyEAuTsW74FrrPjcmwbodVkjJc2E10asaJT63fCp/+JB0jo=";

// Counts the calls instead of setting a flag, so a finish reported twice would show.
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
    // The first request has started but not yet answered when this error is set. It still answers
    // normally, and the request started afterwards is the one that fails.
    Store::shared().setProductsRequestErrorForTesting(fnd::Error{kStoreErrorDomain, 0, "offline", nullptr});
    auto failing = ProductsRequest::create({"coin.6"});
    failing->setDelegate(buyer);
    fnd::RunLoop::main().runUntilIdle();
    failing->start();
    fnd::RunLoop::main().runUntilIdle();
    // A failed request ends with its error alone; no "finish" follows it.
    EXPECT_EQ(buyer->events, (std::vector<std::string>{"response coin.6 !coin.x", "finish", "fail offline"}));
}

TEST(StoreTest, PaymentGoesThroughPurchasingToItsScriptedEndUntilFinished) {
    auto buyer = std::make_shared<Buyer>();
    auto& queue = PaymentQueue::defaultQueue();
    queue.addTransactionObserver(buyer);
    // Only coin.12 gets a scripted outcome; coin.6 has none and ends as purchased.
    Store::shared().setPaymentOutcomeForTesting(
        "coin.12",
        {PaymentTransactionState::Failed, fnd::Error{kStoreErrorDomain, kStoreErrorPaymentCancelled, "", nullptr}});
    queue.addPayment({"coin.6"});
    queue.addPayment({"coin.12"});
    fnd::RunLoop::main().runUntilIdle();
    // Both payments are reported as purchasing before either of them reaches its end.
    EXPECT_EQ(buyer->events, (std::vector<std::string>{"state 0", "state 0", "state 1", "state 2 code 2"}));
    EXPECT_EQ(queue.transactions().size(), 2u);
    // The last transaction reported is the failed coin.12. A failed payment also stays queued
    // until it is finished, so this call removes it and leaves the purchased coin.6.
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
    // The transaction was queued before anyone was listening; a new observer is told of it on the
    // next run of the loop.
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
    // Passing no bytes removes the file, where passing bytes replaces its content.
    ASSERT_TRUE(Store::shared().setReceiptForTesting(std::nullopt));
    EXPECT_FALSE(fnd::FileSystem::exists(path));
}

namespace {

// The folder is created first, as the file is written inside it; the result tells callers whether
// both steps worked.
bool writeStoreFile(const std::string& text) {
    return fnd::FileSystem::createDirectory(Store::storeFilePath().parent_path()) &&
           fnd::AtomicFile::write(Store::storeFilePath(), text);
}

fnd::Json receiptFile() {
    const auto bytes = fnd::FileSystem::readFile(Store::appStoreReceiptPath());
    // A missing receipt gives a null value, and the last argument turns parse exceptions off, so a
    // broken one gives a discarded value instead of throwing. Neither is an object, so a test can
    // check for that one thing.
    return bytes ? fnd::Json::parse(bytes->begin(), bytes->end(), nullptr, false) : fnd::Json();
}

}  // namespace

TEST(StoreTest, TheStoreFileGivesProductsOutcomesAndPermission) {
    std::string error;
    EXPECT_TRUE(Store::shared().loadStoreFile(error)) << "no file: an empty store";
    EXPECT_TRUE(Store::shared().products().empty());
    // The four products cover the ways a payment can end: no outcome given, cancelled, failed with
    // its own message, and deferred.
    ASSERT_TRUE(writeStoreFile(fnd::Json{
        {"canMakePayments", false},
        {"receiptSigningKey", "k"},
        {"products",
         {{{"identifier", "coin.6"}, {"title", "60金币"}, {"description", "d"}, {"price", 6}, {"locale", "zh_CN@currency=CNY"}},
          {{"identifier", "coin.30"}, {"price", 30}, {"outcome", "cancelled"}},
          {{"identifier", "coin.98"}, {"price", 98}, {"outcome", "failed"}, {"error", "无法连接"}},
          {{"identifier", "coin.198"}, {"price", 198}, {"outcome", "deferred"}}}}}.dump()));
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    const auto& store = Store::shared();
    EXPECT_FALSE(store.canMakePayments());
    ASSERT_EQ(store.products().size(), 4u);
    EXPECT_EQ(store.products()[0].localizedTitle, "60金币");
    EXPECT_EQ(store.products()[0].price, 6);
    EXPECT_EQ(store.products()[0].priceLocale, "zh_CN@currency=CNY");
    // This product names no outcome, which means the purchase succeeds.
    EXPECT_EQ(store.outcomeFor("coin.6").state, PaymentTransactionState::Purchased);
    // Cancelling has no state of its own here: it is told apart by the error code that comes with
    // the outcome.
    EXPECT_EQ(store.outcomeFor("coin.30").error->code, kStoreErrorPaymentCancelled);
    EXPECT_EQ(store.outcomeFor("coin.98").error->localizedDescription, "无法连接");
    EXPECT_EQ(store.outcomeFor("coin.198").state, PaymentTransactionState::Deferred);
    // A file that says nothing readable leaves an empty store and says why.
    for (const char* bad : {"[1]", "{\"products\": [{\"identifier\": \"x\", \"price\": 1, \"outcome\": \"won\"}]}",
                            "{\"products\": [{\"price\": 1}]}", "not json", "{\"canMakePayments\": \"yes\"}",
                            "{\"receiptSigningKey\": 5}",
                            "{\"products\": [{\"identifier\": \"x\", \"price\": 1, \"description\": null}]}",
                            "{\"products\": [{\"identifier\": \"x\", \"price\": \"1\"}]}",
                            "{\"products\": [{\"identifier\": \"x\", \"price\": 1, \"outcome\": \"failed\", \"error\": 7}]}"}) {
        // One wrong member, even inside a single product, is enough to refuse the whole file;
        // there is no partial load.
        ASSERT_TRUE(writeStoreFile(bad));
        error.clear();
        EXPECT_FALSE(Store::shared().loadStoreFile(error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(Store::shared().products().empty());
        // The good file loaded earlier turned payments off, so finding them allowed in the first
        // round shows that a refused file puts the defaults back instead of keeping the old
        // values.
        EXPECT_TRUE(Store::shared().canMakePayments());
    }
}

// A store description past the size limit is refused unread, one nested past the JSON reader's
// limit unparsed; at the limits it loads.
TEST(StoreTest, AStoreFileTooLargeOrNestedTooDeepIsNoStoreDescription) {
    // A description `levels` deep through its member `key` (the description is one level).
    const auto nested = [](const char* key, int levels) {
        // The enclosing object is the first level, so the member gets one bracket pair less than
        // the depth asked for: nested("notes", 3) gives {"canMakePayments": false, "notes": [[]]}.
        return "{\"canMakePayments\": false, \"" + std::string(key) + "\": " + std::string(levels - 1, '[') +
               std::string(levels - 1, ']') + "}";
    };
    const auto padded = [](std::uintmax_t bytes) {
        std::string text = "{\"canMakePayments\": false}";
        // Trailing spaces are valid JSON, so only the size changes: the text has 26 bytes, and
        // padded(100) adds 74 spaces. The size asked for must not be below 26, or the unsigned
        // subtraction wraps round.
        return text + std::string(bytes - text.size(), ' ');
    };
    const auto path = Store::storeFilePath();
    const struct {
        const char* what;
        std::string text;
        std::uintmax_t sparseBytes;  // instead of the text: a file of this size holding no data
        bool loads;
    } cases[] = {{"nested at the limit", nested("notes", fnd::kMaxJsonDepth), 0, true},
                 {"nested past the limit", nested("notes", fnd::kMaxJsonDepth + 1), 0, false},
                 {"products nested deep enough to overflow a recursive walk", nested("products", 200000), 0, false},
                 {"as large as the limit", padded(Store::kMaxStoreFileBytes), 0, true},
                 {"larger than the limit", padded(Store::kMaxStoreFileBytes + 1), 0, false},
                 {"larger than the memory", "", std::uintmax_t{1} << 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeStoreFile(c.text));
        // Extends the file just written to 2^40 bytes, 1 TiB, without writing any data, so the
        // case costs next to no disk space where sparse files are supported.
        if (c.sparseBytes) std::filesystem::resize_file(path, c.sparseBytes);
        std::string error;
        EXPECT_EQ(Store::shared().loadStoreFile(error), c.loads) << error;
        // The texts turn payments off. Finding them off therefore shows that the description was
        // applied, and finding them on that it was not, even right after a round that loaded.
        EXPECT_EQ(Store::shared().canMakePayments(), !c.loads);
        if (!c.loads) EXPECT_EQ(error, path.string() + " is not a store description");
    }
    // A file whose recorded size (none) says nothing of what it holds, and that holds far more
    // than the memory: it is read no further than the limit.
    std::filesystem::remove(path);
    // The link can be created only once nothing is left at the path, which is why the previous
    // file is removed first. The target exists on Linux alone.
    std::filesystem::create_symlink("/proc/self/pagemap", path);
    std::string error;
    EXPECT_FALSE(Store::shared().loadStoreFile(error));
}

TEST(StoreTest, APurchaseIsAddedToTheSignedReceiptBeforeItIsReported) {
    ASSERT_TRUE(writeStoreFile(fnd::Json{{"receiptSigningKey", kSigningKey},
                                         {"products", {{{"identifier", "coin.6"}, {"price", 6}},
                                                       {{"identifier", "coin.30"}, {"price", 30}}}}}
                                   .dump()));
    std::string error;
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    auto buyer = std::make_shared<Buyer>();
    auto& queue = PaymentQueue::defaultQueue();
    queue.addTransactionObserver(buyer);
    queue.addPayment({"coin.6"});
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(buyer->last.transactionState, PaymentTransactionState::Purchased);
    // Exactly one purchase has been reported so far, and its receipt was already on disk at that
    // moment.
    EXPECT_EQ(buyer->receiptOnPurchase, std::vector<bool>{true});
    queue.addPayment({"coin.30"});
    fnd::RunLoop::main().runUntilIdle();
    const fnd::Json receipt = receiptFile();
    ASSERT_TRUE(receipt.is_object()) << receipt.dump();
    EXPECT_EQ(receipt["bundle_id"], Store::kAppBundleIdentifier);
    ASSERT_EQ(receipt["in_app"].size(), 2u);
    EXPECT_EQ(receipt["in_app"][0]["product_id"], "coin.6");
    // The second payment is the one reported last, so its identifier must match the second entry:
    // new purchases are added at the end.
    EXPECT_EQ(receipt["in_app"][1]["transaction_id"], buyer->last.transactionIdentifier);
    // The clock counts in seconds and the receipt in whole milliseconds.
    EXPECT_EQ(receipt["in_app"][1]["purchase_date_ms"], static_cast<long long>(fnd::Clock::current().now() * 1000));
    EXPECT_NE(receipt["in_app"][0]["transaction_id"], receipt["in_app"][1]["transaction_id"]);
    // The signature covers the receipt without the signature member itself. To verify it, that
    // member is taken out and the rest is written as text again, which must give the very bytes
    // that were signed.
    fnd::Json unsigned_ = receipt;
    unsigned_.erase("signature");
    ASSERT_TRUE(receipt["signature"].is_string());
    EXPECT_TRUE(fnd::ed25519VerifyBase64(kPublicKey, unsigned_.dump(), receipt["signature"].get<std::string>()));
    // One added space is enough to make the check fail: the bytes are signed, not the meaning of
    // the JSON.
    EXPECT_FALSE(fnd::ed25519VerifyBase64(kPublicKey, unsigned_.dump() + " ", receipt["signature"].get<std::string>()));
    // Searching backwards from position 0 tests for a prefix. It pins down which member comes
    // first, as a different member order would give a different text to sign.
    EXPECT_EQ(unsigned_.dump().rfind("{\"bundle_id\":", 0), 0u);
    // A key that is no Ed25519 private key (the public one) signs nothing: the receipt stays.
    const auto before = fnd::FileSystem::readFile(Store::appStoreReceiptPath());
    Store::shared().setReceiptSigningKeyForTesting(kPublicKey);
    queue.addPayment({"coin.6"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(fnd::FileSystem::readFile(Store::appStoreReceiptPath()), before);
    // Without a key (a test's own receipt) the file stays as written.
    Store::shared().setReceiptSigningKeyForTesting("");
    ASSERT_TRUE(Store::shared().setReceiptForTesting(fnd::Bytes{1, 2, 3}));
    queue.addPayment({"coin.6"});
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(fnd::FileSystem::readFile(Store::appStoreReceiptPath()), (fnd::Bytes{1, 2, 3}));
}

TEST(StoreTest, TheReceiptListsTheUnfinishedPurchasesAndTheNewOneOnly) {
    ASSERT_TRUE(writeStoreFile(
        fnd::Json{{"receiptSigningKey", kSigningKey}, {"products", {{{"identifier", "coin.6"}, {"price", 6}}}}}.dump()));
    std::string error;
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    auto& queue = PaymentQueue::defaultQueue();
    // Buys one coin.6, runs it to its end and returns the newest entry. The lambda's return type
    // drops the reference, so callers get a copy that stays valid when the queue changes.
    const auto buy = [&] {
        queue.addPayment({"coin.6"});
        fnd::RunLoop::main().runUntilIdle();
        return queue.transactions().back();
    };
    const auto listed = [] {
        std::vector<std::string> ids;
        // Kept in a named variable because, before C++23, looping over a member of a temporary
        // would read a document already destroyed.
        const fnd::Json receipt = receiptFile();
        for (const auto& purchase : receipt["in_app"]) ids.push_back(purchase["transaction_id"]);
        return ids;
    };
    const auto first = buy();
    // Finished before the second purchase, so the receipt written for that one must leave it out.
    queue.finishTransaction(first);
    const auto second = buy();
    EXPECT_EQ(listed(), std::vector<std::string>{second.transactionIdentifier}) << "a finished purchase is not listed";
    // Puts a measurable gap between the purchase dates: 60 s, which is the 60000 ms expected at
    // the end.
    qvtest::advance(60);
    // A later start lists the purchase still unfinished with its own date.
    fnd::RunLoop::main().resetForTesting();
    queue.resetForTesting();
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    const auto third = buy();
    EXPECT_EQ(listed(), (std::vector<std::string>{second.transactionIdentifier, third.transactionIdentifier}));
    // The restored purchase keeps the date of the first run. Stamping it anew at the restart would
    // give both entries the same date.
    EXPECT_EQ(receiptFile()["in_app"][0]["purchase_date_ms"], *second.purchaseDateMs);
    EXPECT_EQ(receiptFile()["in_app"][1]["purchase_date_ms"], *second.purchaseDateMs + 60000);
}

TEST(StoreTest, UnfinishedTransactionsAreKeptInTheAppFolderForTheNextStartUntilFinished) {
    ASSERT_TRUE(writeStoreFile(fnd::Json{{"receiptSigningKey", kSigningKey},
                                         {"products", {{{"identifier", "coin.6"}, {"price", 6}},
                                                       {{"identifier", "coin.30"}, {"price", 30}, {"outcome", "failed"}}}}}
                                   .dump()));
    std::string error;
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    auto& queue = PaymentQueue::defaultQueue();
    // The user name is itself JSON text with quotes and non-ASCII characters, so it also shows
    // that kept strings are escaped and read back unchanged.
    queue.addPayment({"coin.6", 1, "[\"QV1\",\"球迷小王\"]"});
    queue.addPayment({"coin.30"});
    fnd::RunLoop::main().runUntilIdle();
    // One left purchasing by a killed run goes on to its outcome at the next start.
    queue.addPayment({"coin.6"});
    const auto path = PaymentQueue::unfinishedTransactionsPath();
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A copy, so it still holds the old list after the queue is reset below.
    const auto before = queue.transactions();
    ASSERT_EQ(before.size(), 3u);

    // The process ends here: whatever it had going on its main loop is gone.
    fnd::RunLoop::main().resetForTesting();
    queue.resetForTesting();
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    auto buyer = std::make_shared<Buyer>();
    queue.addTransactionObserver(buyer);
    fnd::RunLoop::main().runUntilIdle();
    // The first two had already ended and are reported once in their final state. The third was
    // still purchasing, so it is reported as such and then goes on to its outcome.
    EXPECT_EQ(buyer->events, (std::vector<std::string>{"state 1", "state 2 code 0", "state 0", "state 1"}));
    ASSERT_EQ(queue.transactions().size(), 3u);
    // The order is checked along with the content: the entries must come back in the places they
    // had.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(queue.transactions()[i].transactionIdentifier, before[i].transactionIdentifier);
        EXPECT_EQ(queue.transactions()[i].payment.productIdentifier, before[i].payment.productIdentifier);
        EXPECT_EQ(queue.transactions()[i].payment.applicationUsername, before[i].payment.applicationUsername);
    }
    EXPECT_EQ(queue.transactions()[2].transactionState, PaymentTransactionState::Purchased);
    EXPECT_EQ(queue.transactions()[0].payment.applicationUsername, "[\"QV1\",\"球迷小王\"]");
    // Finished ones are gone for good.
    for (const auto& transaction : std::vector(queue.transactions())) queue.finishTransaction(transaction);
    // The loop above walks a copy, since finishing takes entries out of the queue. The run loop
    // does not run before this reset, so finishing must have updated the kept file within the call
    // itself.
    queue.resetForTesting();
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    EXPECT_TRUE(queue.transactions().empty());
}

TEST(StoreTest, EveryReadableKeptTransactionIsRestoredAndADamagedFileIsMovedAsideUnderANameOfItsOwn) {
    const auto path = PaymentQueue::unfinishedTransactionsPath();
    // The smallest entry that is accepted: the members tried out below, such as the quantity or
    // the date, may be absent.
    const auto entry = [](int number) {
        return fnd::Json{{"transaction_id", std::to_string(number)}, {"product_id", "coin.6"}, {"state", "purchased"}};
    };
    // Builds a list of two, where the first entry is good and the second has one member added or
    // replaced. A case that keeps 1 therefore lost just the changed entry, and one that keeps 2
    // accepted the change.
    const auto withField = [&](const char* key, fnd::Json value) {
        fnd::Json damaged = entry(2);
        damaged[key] = std::move(value);
        return fnd::Json::array({entry(1), damaged}).dump();
    };
    fnd::Json atLimit = fnd::Json::array();
    // Identifiers run from "0" to "999", which makes exactly the 1000 entries that may be kept;
    // one more leaves the first 1000 restored and the file moved aside.
    for (int i = 0; i < 1000; ++i) atLimit.push_back(entry(i));
    fnd::Json overLimit = atLimit;
    overLimit.push_back(entry(1000));
    // A readable entry with a member nested so that the file is `levels` deep (the list and the
    // entry are two of them).
    const auto nested = [&](int levels) {
        // Cuts the closing brace off the entry, adds the member and closes it again, so nested(4)
        // ends in "notes":[[]]}].
        const std::string text = entry(1).dump();
        return "[" + text.substr(0, text.size() - 1) + ",\"notes\":" + std::string(levels - 2, '[') +
               std::string(levels - 2, ']') + "}]";
    };
    const struct {
        std::string text;
        std::size_t kept;
        bool movedAside;
    } cases[] = {{atLimit.dump(), 1000, false},
                 {overLimit.dump(), 1000, true},
                 {"not json", 0, true},
                 {nested(fnd::kMaxJsonDepth), 1, false},
                 {nested(fnd::kMaxJsonDepth + 1), 0, true},
                 // Deep enough to overflow the stack of any recursive walk.
                 {nested(200000), 0, true},
                 {"{}", 0, true},
                 {withField("state", "won"), 1, true},
                 {withField("transaction_id", 2), 1, true},
                 {withField("quantity", 0), 1, true},
                 {withField("quantity", "2"), 1, true},
                 {withField("application_username", 7), 1, true},
                 {withField("application_username", "[\"QV2\",\"u\"]"), 2, false},
                 {withField("purchase_date_ms", "today"), 1, true},
                 {withField("error", {{"code", "x"}}), 1, true},
                 {withField("error", {{"description", nullptr}}), 1, true},
                 {withField("error", {{"domain", 1}}), 1, true},
                 {withField("error", {{"domain", "d"}, {"code", 3}, {"description", "无法连接"}}), 2, false}};
    const auto asideCount = [&] {
        std::size_t count = 0;
        // Matches the prefix alone because the rest of the name differs between files; the
        // comparison adds 1 for a match and 0 otherwise.
        for (const auto& file : std::filesystem::directory_iterator(path.parent_path()))
            count += file.path().filename().string().rfind("transactions.json.unreadable-", 0) == 0;
        return count;
    };
    // Runs on across the cases: files moved aside stay in the folder, so the count expected after
    // a case includes those of the cases before it.
    std::size_t aside = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(fnd::FileSystem::createDirectory(path.parent_path()) && fnd::AtomicFile::write(path, c.text));
        // Restoring replaces what the queue held, so the sizes checked below do not add up from
        // one case to the next.
        PaymentQueue::defaultQueue().restoreUnfinished();
        const auto& restored = PaymentQueue::defaultQueue().transactions();
        // Ends the test on a mismatch, because the first element is read next.
        ASSERT_EQ(restored.size(), c.kept) << c.text.substr(0, 80);
        // The paid entry beside a damaged one stays.
        if (c.kept > 0) EXPECT_EQ(restored[0].transactionIdentifier, c.kept == 1000 ? "0" : "1");
        aside += c.movedAside;
        EXPECT_EQ(asideCount(), aside) << "each damaged file in its own place: " << c.text.substr(0, 80);
        // What was restored is what the next start reads, whole.
        PaymentQueue::defaultQueue().restoreUnfinished();
        // The second restore finds the same entries and moves nothing more aside. After a damaged
        // file, the readable entries must therefore have been written back in a form that reads
        // without fault.
        EXPECT_EQ(PaymentQueue::defaultQueue().transactions().size(), c.kept) << c.text.substr(0, 80);
        EXPECT_EQ(asideCount(), aside) << c.text.substr(0, 80);
    }
}

// A kept transactions file that cannot be opened now (here a link whose file is gone) may be
// readable at a later start: it stays in place and nothing is written over it in this run; a
// purchase is not reported then, as the receipt would no longer list the purchases it keeps.
TEST(StoreTest, AKeptTransactionsFileThatCannotBeReadNowStaysInPlaceForALaterStart) {
    ASSERT_TRUE(writeStoreFile(
        fnd::Json{{"receiptSigningKey", kSigningKey}, {"products", {{{"identifier", "coin.6"}, {"price", 6}}}}}.dump()));
    const auto path = PaymentQueue::unfinishedTransactionsPath();
    const auto target = path.parent_path() / "moved-for-a-while.json";
    // The link exists but its target does not, so the path is taken while opening it fails. This
    // has to be told apart from having no kept file at all.
    std::filesystem::create_symlink(target, path);
    std::string error;
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    auto& queue = PaymentQueue::defaultQueue();
    EXPECT_TRUE(queue.transactions().empty());
    EXPECT_TRUE(queue.keptTransactionsLeftInPlace());
    queue.addPayment({"coin.6"});
    fnd::RunLoop::main().runUntilIdle();
    // This product would normally end as purchased; the transaction stays at purchasing because
    // its result could not be kept.
    ASSERT_EQ(queue.transactions().size(), 1u);
    EXPECT_EQ(queue.transactions()[0].transactionState, PaymentTransactionState::Purchasing);
    EXPECT_FALSE(fnd::FileSystem::exists(Store::appStoreReceiptPath()));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_FALSE(fnd::FileSystem::exists(target));
    // With its final dot the prefix matches names derived from the kept file, such as one moved
    // aside, but not the link itself.
    for (const auto& file : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_EQ(file.path().filename().string().rfind("transactions.json.", 0), std::string::npos) << file.path();

    // The file is back: the next start delivers the paid transaction it keeps.
    PaymentTransaction paid{"1000000000000007", {"coin.6", 1}, PaymentTransactionState::Purchased, 1797127200000,
                            std::nullopt};
    // Written to the target and not to the link, so the untouched link leads to a readable file
    // again.
    ASSERT_TRUE(writeKeptTransactions(target, {paid}));
    fnd::RunLoop::main().resetForTesting();
    queue.resetForTesting();
    ASSERT_TRUE(Store::shared().loadStoreFile(error)) << error;
    EXPECT_FALSE(queue.keptTransactionsLeftInPlace());
    // Only the paid transaction is there: the purchase held back in the previous run was never
    // written to the file, so the reset dropped it.
    ASSERT_EQ(queue.transactions().size(), 1u);
    EXPECT_EQ(queue.transactions()[0].transactionIdentifier, paid.transactionIdentifier);
}

TEST(StoreTest, TheKeptTransactionsAreWrittenWithinTheLimitTheyAreReadWith) {
    const auto path = PaymentQueue::unfinishedTransactionsPath();
    // Makes failed transactions numbered from 1; the length of the error description sets how many
    // bytes each one takes in the file.
    const auto transactions = [](std::size_t count, std::size_t descriptionBytes) {
        std::vector<PaymentTransaction> list(count);
        for (std::size_t i = 0; i < count; ++i) {
            list[i].transactionIdentifier = std::to_string(i + 1);
            list[i].payment.productIdentifier = "coin.6";
            list[i].transactionState = PaymentTransactionState::Failed;
            list[i].error = fnd::Error{kStoreErrorDomain, 0, std::string(descriptionBytes, 'x'), nullptr};
        }
        return list;
    };
    // The cases reach the two limits separately. Of 1001 small entries, 1000 are kept. In the last
    // case three descriptions of a third of the byte limit nearly fill it by themselves, and the
    // text around them goes past it, so two entries fit.
    const struct {
        std::vector<PaymentTransaction> written;
        std::size_t kept;
    } cases[] = {{transactions(1000, 1), 1000},
                 {transactions(1001, 1), 1000},
                 {transactions(3, kMaxKeptTransactionBytes / 3), 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(writeKeptTransactions(path, c.written));
        // Entries are left out at writing time, so the file never grows to a size that reading
        // would refuse.
        EXPECT_LE(std::filesystem::file_size(path), kMaxKeptTransactionBytes);
        const auto read = readKeptTransactions(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), c.kept) << c.written.size();
        ASSERT_TRUE(fnd::FileSystem::exists(path)) << "read whole, not moved aside: " << c.written.size();
    }
}

TEST(StoreTest, ProductPageLoadsNumericItemsAndReportsItsFinish) {
    auto page = ui::ViewController::create<StoreProductViewController>();
    auto delegate = std::make_shared<PageDelegate>();
    page->setDelegate(delegate);
    std::vector<bool> loads;
    // Counts as loaded only if the flag is set and no error came with it, so a contradictory
    // answer is noted as a failure.
    const auto record = [&](bool ok, const std::optional<fnd::Error>& e) { loads.push_back(ok && !e); };
    page->loadProduct("42", record);
    // Both loads are started before the loop runs, and their answers must come in the order asked.
    // An empty identifier fails, yet is still noted among the page loads.
    page->loadProduct("", record);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
    EXPECT_EQ(Store::shared().productPageLoads(), (std::vector<std::string>{"42", ""}));
    page->finishForTesting();
    EXPECT_EQ(delegate->finished, 1);
}
