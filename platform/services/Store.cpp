/*
 * Stands in for an app store inside the program: it answers product requests, carries payments to
 * their scripted end and writes the signed receipt that proves a purchase. A payment enters
 * through addPayment, gets its outcome from the Store, passes through update, which has the
 * receipt written for a purchase, and stays queued until finishTransaction. The two singletons
 * depend on each other: the queue asks the Store for outcomes and receipts, and the Store builds a
 * receipt from the queue's transactions. Delegates and observers are called from work posted to
 * the main loop, not from inside the call that caused it. State is written to disk before it is
 * reported, so a step added later must keep that order.
 */
#include "platform/services/Store.h"
#include "platform/services/StoreFields.h"
#include "platform/services/StoreJsonFile.h"
#include "platform/services/StoreKeptTransactions.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/crypto/Ed25519.h"
#include "platform/foundation/crypto/SecureRandom.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"

namespace svc {

// The constructor is private, so std::make_shared cannot reach it. A shared owner is required:
// start calls shared_from_this.
std::shared_ptr<ProductsRequest> ProductsRequest::create(std::set<std::string> productIdentifiers) {
    return std::shared_ptr<ProductsRequest>(new ProductsRequest(std::move(productIdentifiers)));
}

// Products are answered in the store's order, unknown identifiers in the set's sorted order. With
// products b, a in the store and a request for {a, b, x}, the response holds b, a and the invalid
// list holds x.
void ProductsRequest::start() {
    const Store& store = Store::shared();
    const auto error = store.productsRequestError();
    ProductsResponse response;
    for (const auto& product : store.products()) {
        if (identifiers_.count(product.productIdentifier)) response.products.push_back(product);
    }
    for (const auto& identifier : identifiers_) {
        const bool known = std::any_of(response.products.begin(), response.products.end(),
                                       [&](const StoreProduct& p) { return p.productIdentifier == identifier; });
        if (!known) response.invalidProductIdentifiers.push_back(identifier);
    }
    fnd::RunLoop::main().post(
        [self = shared_from_this(), error, response = std::move(response)] { self->answer(error, response); });
}

void ProductsRequest::answer(const std::optional<fnd::Error>& error, const ProductsResponse& response) {
    // The delegate and the cancel flag are looked at on delivery, not at the start. A delegate set
    // after start but before this runs still gets the answer, and a cancel in that time silences
    // it.
    const auto delegate = delegate_.lock();
    if (cancelled_ || !delegate) return;
    if (error) {
        delegate->requestDidFailWithError(*this, *error);
        return;
    }
    delegate->productsRequestDidReceiveResponse(*this, response);
    delegate->requestDidFinish(*this);
}

// The queue keeps one address for the whole run, because resetForTesting assigns over the instance
// instead of making another. The posted callbacks that capture `this` rely on that.
PaymentQueue& PaymentQueue::defaultQueue() {
    static PaymentQueue instance;
    return instance;
}

bool PaymentQueue::canMakePayments() { return Store::shared().canMakePayments(); }

// Observers that have died stay in the list until the next removeTransactionObserver, so the
// list's size would count too many.
std::size_t PaymentQueue::observerCount() const {
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(), [](const auto& weak) { return !weak.expired(); }));
}

void PaymentQueue::addTransactionObserver(std::weak_ptr<PaymentTransactionObserver> observer) {
    observers_.push_back(observer);
    if (transactions_.empty()) return;
    // The newcomer gets the transactions as they stand at registration. It is also in observers_
    // already, so a report posted earlier but not yet run reaches it as well: addPayment followed
    // at once by a registration tells it of the same purchasing transaction twice.
    fnd::RunLoop::main().post([this, observer = std::move(observer), pending = transactions_] {
        if (const auto target = observer.lock()) target->paymentQueueUpdatedTransactions(*this, pending);
    });
}

void PaymentQueue::removeTransactionObserver(const PaymentTransactionObserver* observer) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const auto& weak) {
                                        const auto target = weak.lock();
                                        // Dead observers are swept out along with the one asked
                                        // for, whichever that is.
                                        return !target || target.get() == observer;
                                    }),
                     observers_.end());
}

void PaymentQueue::report(std::vector<PaymentTransaction> transactions, bool removed) {
    fnd::RunLoop::main().post([this, transactions = std::move(transactions), removed] {
        // Walks a copy of the list, because a callback may register or remove observers and so
        // invalidate the iteration. An observer removed during the walk can still hear this
        // report; one added during it does not.
        for (const auto& weak : std::vector(observers_)) {
            const auto observer = weak.lock();
            if (!observer) continue;
            if (removed) {
                observer->paymentQueueRemovedTransactions(*this, transactions);
            } else {
                observer->paymentQueueUpdatedTransactions(*this, transactions);
            }
        }
    });
}

// The order matters: the transaction is kept on disk before anyone hears of it, and its purchasing
// report is posted ahead of its outcome, so observers hear of the start before the end.
void PaymentQueue::addPayment(const Payment& payment) {
    payments_.push_back(payment);
    PaymentTransaction transaction;
    // The base gives identifiers of sixteen digits: number 1 becomes 1000000000000001. A loaded
    // store description moves the counter to a random block of 100000 numbers; a draw of 7 starts
    // it at 700001, so the first identifier is 1000000000700001.
    transaction.transactionIdentifier = std::to_string(1000000000000000L + nextTransaction_++);
    transaction.payment = payment;
    transactions_.push_back(transaction);
    keepUnfinished();
    report({transaction}, false);
    scheduleOutcome(transaction);
}

// The outcome is looked up now, so scripting another one later does not change this payment. Only
// the identifier is captured, since the queue's vector may have changed by the time the post runs.
void PaymentQueue::scheduleOutcome(const PaymentTransaction& transaction) {
    const PaymentOutcome outcome = Store::shared().outcomeFor(transaction.payment.productIdentifier);
    fnd::RunLoop::main().post(
        [this, id = transaction.transactionIdentifier, outcome] { update(id, outcome.state, outcome.error); });
}

void PaymentQueue::update(const std::string& transactionIdentifier, PaymentTransactionState state,
                          std::optional<fnd::Error> error) {
    const auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const PaymentTransaction& t) {
        return t.transactionIdentifier == transactionIdentifier;
    });
    // The transaction is gone when it was finished, or the queue replaced, before its outcome ran.
    // A scripted outcome of Purchasing leaves the payment pending.
    if (it == transactions_.end() || state == PaymentTransactionState::Purchasing) return;
    // The receipt holds the purchase before anyone hears of it. One it cannot hold stays
    // purchasing: reported, it would be proven by an older receipt that does not list it.
    if (state == PaymentTransactionState::Purchased) {
        // Works on a copy, so that a refused receipt leaves the queued entry purchasing and
        // without a date. recordPurchase reads the queue while this copy is outside it, and `it`
        // stays valid because that call does not change the queue.
        PaymentTransaction purchased = *it;
        purchased.transactionState = state;
        // The clock counts seconds: 1700000000.25 becomes 1700000000250.
        purchased.purchaseDateMs = static_cast<long long>(fnd::Clock::current().now() * 1000);
        if (!Store::shared().recordPurchase(purchased)) {
            fnd::log("the receipt cannot list the purchase " + purchased.transactionIdentifier +
                     ": it stays unfinished for the next start");
            return;
        }
        *it = std::move(purchased);
    }
    it->transactionState = state;
    if (state == PaymentTransactionState::Failed) {
        // Observers can count on an error being there for a failed transaction, even when the
        // script gave none.
        it->error = error ? error : fnd::Error{kStoreErrorDomain, kStoreErrorUnknown, "", nullptr};
    }
    keepUnfinished();
    report({*it}, false);
}

// Matches by identifier alone, whatever the state, and does nothing for an unknown or already
// finished transaction. An outcome still pending for it then finds nothing in update. The receipt
// is not rewritten here, so a finished purchase stays listed until the next one is recorded.
void PaymentQueue::finishTransaction(const PaymentTransaction& transaction) {
    const auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const PaymentTransaction& t) {
        return t.transactionIdentifier == transaction.transactionIdentifier;
    });
    if (it == transactions_.end()) return;
    // Copied before the erase, which invalidates `it`. The argument may itself be an element of
    // transactions(), so it must not be read after the erase either.
    PaymentTransaction removed = *it;
    transactions_.erase(it);
    keepUnfinished();
    finished_.push_back(removed.transactionIdentifier);
    report({removed}, true);
}

// Neither reports the transaction nor schedules an outcome: observers that register afterwards are
// told of it.
void PaymentQueue::addUnfinishedTransactionForTesting(PaymentTransaction transaction) {
    if (transaction.transactionIdentifier.empty()) {
        transaction.transactionIdentifier = std::to_string(1000000000000000L + nextTransaction_++);
    }
    transactions_.push_back(std::move(transaction));
    keepUnfinished();
}


std::filesystem::path PaymentQueue::unfinishedTransactionsPath() {
    return fnd::AppFolders::home() / "StoreKit" / "transactions.json";
}

void PaymentQueue::keepUnfinished() const {
    // The file left unread at the start may hold paid transactions: a later run reads it.
    if (keptLeftInPlace_) {
        fnd::log("the store's unfinished transactions are not written: the kept file is left for a later run");
        return;
    }
    if (!writeKeptTransactions(unfinishedTransactionsPath(), transactions_))
        fnd::log("the store's unfinished transactions could not be written");
}

void PaymentQueue::restoreUnfinished() {
    auto kept = readKeptTransactions(unfinishedTransactionsPath());
    keptLeftInPlace_ = !kept;
    transactions_ = kept ? std::move(*kept) : std::vector<PaymentTransaction>();
    // A payment the last run left going goes on to its outcome, once a receipt can list it.
    if (!Store::shared().canSignReceipts()) return;
    // Only purchasing entries need an outcome. Those that had already ended are delivered by
    // addTransactionObserver when the app registers.
    for (const auto& transaction : transactions_) {
        if (transaction.transactionState == PaymentTransactionState::Purchasing) scheduleOutcome(transaction);
    }
}

Store& Store::shared() {
    static Store instance;
    return instance;
}

namespace {

// Names match exactly. A name not listed here gives none, which makes readStoreFile refuse the
// whole description. "cancelled" and "failed" both end as Failed and differ only in the error
// code, which is how an app tells a user's cancel from a real failure.
std::optional<PaymentOutcome> outcomeNamed(const std::string& name, const std::string& description) {
    if (name == "purchased") return PaymentOutcome{};
    if (name == "deferred") return PaymentOutcome{PaymentTransactionState::Deferred, std::nullopt};
    if (name == "cancelled") {
        return PaymentOutcome{PaymentTransactionState::Failed,
                              fnd::Error{kStoreErrorDomain, kStoreErrorPaymentCancelled, description, nullptr}};
    }
    if (name == "failed") {
        return PaymentOutcome{PaymentTransactionState::Failed,
                              fnd::Error{kStoreErrorDomain, kStoreErrorUnknown, description, nullptr}};
    }
    return std::nullopt;
}

// A product of the store description and how its payments end; none when a field is missing
// or of another type.
std::optional<std::pair<StoreProduct, PaymentOutcome>> describedProductOf(const fnd::Json& entry) {
    // The price is asked for by name because its absence could not be seen afterwards: 0 is also
    // the field's default. A missing identifier shows up as an empty text below.
    if (!entry.is_object() || !entry.contains("price")) return std::nullopt;
    StoreProduct product;
    std::string outcome = "purchased";
    std::string failure;
    const bool typed = readStoreField(entry, "identifier", product.productIdentifier) &&
                       readStoreField(entry, "title", product.localizedTitle) &&
                       readStoreField(entry, "description", product.localizedDescription) &&
                       readStoreField(entry, "price", product.price) &&
                       readStoreField(entry, "locale", product.priceLocale) &&
                       readStoreField(entry, "outcome", outcome) && readStoreField(entry, "error", failure);
    const auto ending = outcomeNamed(outcome, failure);
    if (!typed || !ending || product.productIdentifier.empty()) return std::nullopt;
    return std::pair{std::move(product), *ending};
}

// These keys and their order are part of the text that is signed, so a change here also changes
// what a receipt checker has to rebuild.
fnd::Json receiptEntryOf(const PaymentTransaction& transaction) {
    return {{"product_id", transaction.payment.productIdentifier},
            {"transaction_id", transaction.transactionIdentifier},
            {"purchase_date_ms", transaction.purchaseDateMs.value_or(0)}};
}

}  // namespace

std::filesystem::path Store::storeFilePath() { return fnd::AppFolders::home() / "StoreKit" / "store.json"; }

// The old state is dropped first, so a failed read leaves the defaults: payments allowed, no
// products, no key.
bool Store::loadStoreFile(std::string& error) {
    *this = Store();
    const bool loaded = readStoreFile(error);
    // Must come after the read, because restored payments look up their outcome and the signing
    // key at once. It also runs after a failed read, so the kept transactions are still taken
    // back; without a key the purchasing ones wait.
    PaymentQueue::defaultQueue().restoreUnfinished();
    return loaded;
}

// Everything is read into a separate Store and moved in at the end, so one bad entry refuses the
// whole description and no half-read state is left behind.
bool Store::readStoreFile(std::string& error) {
    const auto path = storeFilePath();
    const StoreJsonFile read = readStoreJsonFile(path, kMaxStoreFileBytes);
    if (read.state == StoreJsonFileState::Missing) return true;
    if (read.state == StoreJsonFileState::Unavailable) {
        error = path.string() + " cannot be read";
        return false;
    }
    const fnd::Json& file = read.json;
    // For a file that is not an object, end() is only a placeholder; the next check tests
    // is_object first and returns before it is used. An object without "products" is accepted as
    // an empty list.
    const auto products = file.is_object() ? file.find("products") : file.end();
    if (!file.is_object() || (products != file.end() && !products->is_array())) {
        error = path.string() + " is not a store description";
        return false;
    }
    Store loaded;
    if (!readStoreField(file, "canMakePayments", loaded.canMakePayments_) ||
        !readStoreField(file, "receiptSigningKey", loaded.receiptSigningKey_)) {
        error = path.string() + ": \"canMakePayments\" is not true or false, or \"receiptSigningKey\" is not a text";
        return false;
    }
    // Both sides lvalues of one type: the list is walked where it is, not copied.
    static const fnd::Json noProducts = fnd::Json::array();
    for (const auto& entry : products != file.end() ? *products : noProducts) {
        auto described = describedProductOf(entry);
        if (!described) {
            error = path.string() +
                    ": a product without an identifier, a price or a known outcome, or with a field of another type";
            return false;
        }
        // The identifier is used as the key before the next line moves the product away. When two
        // entries share an identifier, both are listed as products and the later outcome holds.
        loaded.outcomes_[described->first.productIdentifier] = described->second;
        loaded.products_.push_back(std::move(described->first));
    }
    *this = std::move(loaded);
    // Transaction identifiers of this run differ from those of earlier runs and other devices.
    PaymentQueue::defaultQueue().setNextTransactionNumber(1 + 100000LL * fnd::secureRandomUniform(900000000));
    return true;
}

bool Store::recordPurchase(const PaymentTransaction& transaction) {
    if (receiptSigningKey_.empty()) return true;
    if (PaymentQueue::defaultQueue().keptTransactionsLeftInPlace()) return false;
    fnd::Json purchases = fnd::Json::array();
    // Only purchased entries are listed. With A purchased, B purchasing and C just bought,
    // "in_app" holds A, then C. Leaving out the same identifier keeps C from appearing twice if
    // the queue already marks it purchased.
    for (const auto& unfinished : PaymentQueue::defaultQueue().transactions()) {
        if (unfinished.transactionState == PaymentTransactionState::Purchased &&
            unfinished.transactionIdentifier != transaction.transactionIdentifier)
            purchases.push_back(receiptEntryOf(unfinished));
    }
    purchases.push_back(receiptEntryOf(transaction));
    fnd::Json receipt = {{"bundle_id", kAppBundleIdentifier}, {"in_app", std::move(purchases)}};
    // Signed before "signature" is added: a checker has to take that key out and dump the rest the
    // same way to get the signed text.
    const auto signature = fnd::ed25519SignBase64(receiptSigningKey_, receipt.dump());
    if (!signature) {
        fnd::log("the store's signing key is not an Ed25519 private key: no receipt is written");
        return false;
    }
    receipt["signature"] = *signature;
    const auto path = appStoreReceiptPath();
    if (fnd::FileSystem::createDirectory(path.parent_path()) && fnd::AtomicFile::write(path, receipt.dump())) return true;
    fnd::log("the store receipt could not be written");
    return false;
}

// A product the store does not know ends as purchased too; addPayment does not check that the
// product exists.
PaymentOutcome Store::outcomeFor(const std::string& productIdentifier) const {
    const auto it = outcomes_.find(productIdentifier);
    return it == outcomes_.end() ? PaymentOutcome{} : it->second;
}

void Store::setPaymentOutcomeForTesting(const std::string& productIdentifier, PaymentOutcome outcome) {
    outcomes_[productIdentifier] = std::move(outcome);
}

std::filesystem::path Store::appStoreReceiptPath() { return fnd::AppFolders::home() / "StoreKit" / "receipt"; }

// The bytes returned come from the same read that was checked, so a receipt rewritten in the
// meantime cannot be mixed in. They are handed on as read, not dumped again, because the signature
// depends on the exact text.
std::optional<fnd::Bytes> Store::receiptListing(const std::string& transactionIdentifier) {
    StoreJsonFile read = readStoreJsonFile(appStoreReceiptPath(), kMaxReceiptBytes);
    if (read.state != StoreJsonFileState::Read || !read.json.is_object()) return std::nullopt;
    const auto purchases = read.json.find("in_app");
    if (purchases == read.json.end() || !purchases->is_array()) return std::nullopt;
    const bool listed = std::any_of(purchases->begin(), purchases->end(), [&](const fnd::Json& purchase) {
        // A fresh text for each entry, so that one without an identifier is not compared using the
        // previous entry's.
        std::string listedIdentifier;
        return purchase.is_object() && readStoreField(purchase, "transaction_id", listedIdentifier) &&
               listedIdentifier == transactionIdentifier;
    });
    if (!listed) return std::nullopt;
    return std::move(read.bytes);
}

bool Store::setReceiptForTesting(const std::optional<fnd::Bytes>& receipt) {
    const auto path = appStoreReceiptPath();
    // Succeeds whenever no receipt is left, including when there was none to remove.
    if (!receipt) return fnd::FileSystem::removeItem(path) || !fnd::FileSystem::exists(path);
    return fnd::FileSystem::createDirectory(path.parent_path()) && fnd::AtomicFile::write(path, *receipt);
}

std::optional<fnd::Error> Store::productPageAnswer(const std::string& itemIdentifier) const {
    if (productPageError_) return productPageError_;
    // The empty check is needed because all_of is true for an empty text. "123" loads, "12a" does
    // not. The unsigned char matters: isdigit is undefined for negative values.
    const bool digits = !itemIdentifier.empty() && std::all_of(itemIdentifier.begin(), itemIdentifier.end(),
                                                               [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digits) return std::nullopt;
    return fnd::Error{kStoreErrorDomain, kStoreErrorProductNotAvailable, "The product is not available.", nullptr};
}

// Clears only what is in memory: the receipt and the kept transactions stay on disk. The queue
// also loses its observers, and its counter goes back to 1.
void Store::resetForTesting() {
    *this = Store();
    PaymentQueue::defaultQueue().resetForTesting();
}

}  // namespace svc
