#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/files/Bytes.h"

namespace svc {

// In-app purchase: products, payments and the transaction queue. No real store exists: tests
// (or the program's settings) say which products exist, how each payment ends and what the
// receipt holds. Everything is answered on the main loop. Main thread only.

inline constexpr const char* kStoreErrorDomain = "SKErrorDomain";
inline constexpr long kStoreErrorUnknown = 0;
inline constexpr long kStoreErrorPaymentCancelled = 2;
inline constexpr long kStoreErrorProductNotAvailable = 5;

struct StoreProduct {
    std::string productIdentifier;
    std::string localizedTitle;
    std::string localizedDescription;
    double price = 0;
    std::string priceLocale;  // "zh_CN@currency=CNY"
};

struct ProductsResponse {
    std::vector<StoreProduct> products;
    std::vector<std::string> invalidProductIdentifiers;
};

class ProductsRequest;

class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;
    virtual void productsRequestDidReceiveResponse(ProductsRequest&, const ProductsResponse&) {}
    virtual void requestDidFinish(ProductsRequest&) {}
    virtual void requestDidFailWithError(ProductsRequest&, const fnd::Error&) {}
};

// Asks the store about a set of product identifiers. The store's answer is taken when the
// request starts and delivered on the main loop: the response (known products, then the
// unknown identifiers) and the finish, or the failure. A started request keeps itself alive
// until it has answered.
class ProductsRequest : public std::enable_shared_from_this<ProductsRequest> {
public:
    static std::shared_ptr<ProductsRequest> create(std::set<std::string> productIdentifiers);

    void setDelegate(std::weak_ptr<ProductsRequestDelegate> delegate) { delegate_ = std::move(delegate); }
    void start();
    void cancel() { cancelled_ = true; }
    const std::set<std::string>& productIdentifiers() const { return identifiers_; }

private:
    explicit ProductsRequest(std::set<std::string> identifiers) : identifiers_(std::move(identifiers)) {}
    void answer(const std::optional<fnd::Error>& error, const ProductsResponse& response);

    std::set<std::string> identifiers_;
    std::weak_ptr<ProductsRequestDelegate> delegate_;
    bool cancelled_ = false;
};

enum class PaymentTransactionState { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4 };

struct Payment {
    std::string productIdentifier;
    int quantity = 1;
    // Opaque text the app gives the payment (the account and what the purchase is for); the
    // store keeps it with the transaction and hands it back unchanged.
    std::string applicationUsername;
    static Payment withProduct(const StoreProduct& product) { return {product.productIdentifier, 1, {}}; }
};

struct PaymentTransaction {
    std::string transactionIdentifier;
    Payment payment;
    PaymentTransactionState transactionState = PaymentTransactionState::Purchasing;
    // When it was purchased (milliseconds since 1970), for a purchased transaction.
    std::optional<long long> purchaseDateMs;
    // For a failed transaction (code kStoreErrorPaymentCancelled when the user cancelled).
    std::optional<fnd::Error> error;
};

class PaymentQueue;

class PaymentTransactionObserver {
public:
    virtual ~PaymentTransactionObserver() = default;
    virtual void paymentQueueUpdatedTransactions(PaymentQueue&, const std::vector<PaymentTransaction>&) = 0;
    virtual void paymentQueueRemovedTransactions(PaymentQueue&, const std::vector<PaymentTransaction>&) {}
    virtual void paymentQueueRestoreCompletedTransactionsFailedWithError(PaymentQueue&, const fnd::Error&) {}
    virtual void paymentQueueRestoreCompletedTransactionsFinished(PaymentQueue&) {}
    virtual void paymentQueueUpdatedDownloads(PaymentQueue&) {}
};

// The default payment queue. A payment becomes a transaction reported as purchasing, then
// as it ends (purchased, failed or deferred, as scripted per product). A purchase is reported
// only once the receipt lists it (see Store::recordPurchase): one the receipt cannot list stays
// purchasing, kept, and goes on to its outcome again at the next start. A transaction stays in
// the queue until finished; unfinished ones are reported to every observer that registers.
// The unfinished transactions are kept in the app folder ("StoreKit/transactions.json", written
// atomically, 0600, at every change), so that the next start re-delivers those of earlier runs
// as the platform does: `restoreUnfinished` (the store's loading calls it) takes them back, and
// one left purchasing goes on to its product's outcome while the store can sign receipts (a start
// without the store's key leaves it purchasing: no receipt could list it). Observers are held
// weakly.
class PaymentQueue {
public:
    static PaymentQueue& defaultQueue();
    static bool canMakePayments();

    void addTransactionObserver(std::weak_ptr<PaymentTransactionObserver> observer);
    void removeTransactionObserver(const PaymentTransactionObserver* observer);
    void addPayment(const Payment& payment);
    void finishTransaction(const PaymentTransaction& transaction);

    // The unfinished transactions, oldest first.
    const std::vector<PaymentTransaction>& transactions() const { return transactions_; }
    const std::vector<Payment>& addedPayments() const { return payments_; }
    const std::vector<std::string>& finishedTransactionIdentifiers() const { return finished_; }
    std::size_t observerCount() const;

    // Replaces the queue's transactions with the unfinished ones the app folder keeps (every
    // readable entry; a damaged file is moved aside, see StoreKeptTransactions.h). A file that
    // cannot be read now is left in place for a later run: the queue starts empty and writes
    // nothing over it in this run.
    void restoreUnfinished();
    // Whether the kept transactions could not be read at the start and are left in place.
    bool keptTransactionsLeftInPlace() const { return keptLeftInPlace_; }
    static std::filesystem::path unfinishedTransactionsPath();

    // A transaction left unfinished by an earlier run.
    void addUnfinishedTransactionForTesting(PaymentTransaction transaction);
    // The number the next transaction identifier is made of (identifiers stay unique across runs).
    void setNextTransactionNumber(long long number) { nextTransaction_ = number; }

    void resetForTesting() { *this = PaymentQueue(); }

private:
    PaymentQueue() = default;
    void update(const std::string& transactionIdentifier, PaymentTransactionState state,
                std::optional<fnd::Error> error);
    void report(std::vector<PaymentTransaction> transactions, bool removed);
    // Applies the product's scripted outcome on the main loop.
    void scheduleOutcome(const PaymentTransaction& transaction);
    // Writes the unfinished transactions to the app folder.
    void keepUnfinished() const;

    std::vector<std::weak_ptr<PaymentTransactionObserver>> observers_;
    std::vector<PaymentTransaction> transactions_;
    std::vector<Payment> payments_;
    std::vector<std::string> finished_;
    long long nextTransaction_ = 1;
    bool keptLeftInPlace_ = false;
};

// How a payment for a product ends.
struct PaymentOutcome {
    PaymentTransactionState state = PaymentTransactionState::Purchased;
    std::optional<fnd::Error> error;
};

// The store's scripted side, and the app's receipt. The program reads it from the app folder's
// "StoreKit/store.json":
//   {"canMakePayments": true, "receiptSigningKey": "...",
//    "products": [{"identifier", "title", "description", "price", "locale",
//                  "outcome": "purchased" (the default), "cancelled", "failed" (with "error",
//                             the failure's description) or "deferred"}, ...]}
// The signing key is the store's Ed25519 private key (Base64 of its PKCS #8 form; see
// fnd/crypto/Ed25519.h): only the store holds it, a receipt checker holds the public key.
// With a signing key, the receipt file is rewritten at every purchase: it lists the purchases the
// payment queue holds unfinished, the new one last, as {"bundle_id", "in_app": [{"product_id",
// "transaction_id", "purchase_date_ms"}...], "signature"}: the signature is the Ed25519 signature (Base64) of that JSON without it, written
// compactly, keys in that order. Without a key the receipt file is left as it is.
class Store {
public:
    static constexpr const char* kAppBundleIdentifier = "com.quorvex.client";
    // A larger store description is refused unread.
    static constexpr std::uintmax_t kMaxStoreFileBytes = 1 << 20;

    static Store& shared();

    // Reads "StoreKit/store.json" of the app folder, replacing what the store knew. A missing file
    // leaves the store empty; an unreadable one too (larger than kMaxStoreFileBytes or nested
    // deeper than the JSON reader's limit included), and answers false with the reason.
    bool loadStoreFile(std::string& error);
    static std::filesystem::path storeFilePath();

    bool canMakePayments() const { return canMakePayments_; }
    // Known products, in the order added.
    const std::vector<StoreProduct>& products() const { return products_; }
    std::optional<fnd::Error> productsRequestError() const { return productsRequestError_; }
    // Purchased unless scripted otherwise.
    PaymentOutcome outcomeFor(const std::string& productIdentifier) const;

    // The app's store receipt file (read by the program; absent until a purchase or a test
    // writes it).
    static std::filesystem::path appStoreReceiptPath();
    // A larger receipt file is refused unread (the store writes at most kMaxKeptTransactions
    // purchases in one).
    static constexpr std::uintmax_t kMaxReceiptBytes = 1 << 20;
    // The receipt file's bytes when it is a receipt of the store's form that lists the
    // transaction: read within kMaxReceiptBytes and parsed by the depth-limited reader. None when
    // it is missing, cannot be read now, is damaged or does not list the transaction.
    static std::optional<fnd::Bytes> receiptListing(const std::string& transactionIdentifier);
    // Whether the store holds its signing key, so that a receipt can list a new purchase.
    bool canSignReceipts() const { return !receiptSigningKey_.empty(); }
    // A transaction became purchased: the receipt lists it after the queue's other unfinished
    // purchases (with a receipt key). False when the receipt could not be written (it cannot be
    // signed or written, or the queue's kept transactions were left unread, whose purchases it
    // would drop): the purchase is then not reported. True without a key.
    bool recordPurchase(const PaymentTransaction& transaction);

    // The store's product page (see StoreProductViewController): an item loads when it is a
    // non-empty run of digits, unless an error is scripted.
    std::optional<fnd::Error> productPageAnswer(const std::string& itemIdentifier) const;
    const std::vector<std::string>& productPageLoads() const { return productPageLoads_; }
    void recordProductPageLoad(const std::string& itemIdentifier) { productPageLoads_.push_back(itemIdentifier); }

    void setCanMakePaymentsForTesting(bool can) { canMakePayments_ = can; }
    void addProductForTesting(StoreProduct product) { products_.push_back(std::move(product)); }
    void setProductsRequestErrorForTesting(std::optional<fnd::Error> error) {
        productsRequestError_ = std::move(error);
    }
    void setPaymentOutcomeForTesting(const std::string& productIdentifier, PaymentOutcome outcome);
    // Writes (or, with none, removes) the receipt file.
    bool setReceiptForTesting(const std::optional<fnd::Bytes>& receipt);
    void setProductPageErrorForTesting(std::optional<fnd::Error> error) { productPageError_ = std::move(error); }
    void setReceiptSigningKeyForTesting(std::string key) { receiptSigningKey_ = std::move(key); }

    // Also resets the default payment queue.
    void resetForTesting();

private:
    Store() = default;
    bool readStoreFile(std::string& error);

    bool canMakePayments_ = true;
    std::vector<StoreProduct> products_;
    std::optional<fnd::Error> productsRequestError_;
    std::map<std::string, PaymentOutcome> outcomes_;
    std::optional<fnd::Error> productPageError_;
    std::vector<std::string> productPageLoads_;
    std::string receiptSigningKey_;
};

}  // namespace svc
