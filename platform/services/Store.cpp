#include "platform/services/Store.h"

#include <algorithm>
#include <cctype>
#include <system_error>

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

std::shared_ptr<ProductsRequest> ProductsRequest::create(std::set<std::string> productIdentifiers) {
    return std::shared_ptr<ProductsRequest>(new ProductsRequest(std::move(productIdentifiers)));
}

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
    const auto delegate = delegate_.lock();
    if (cancelled_ || !delegate) return;
    if (error) {
        delegate->requestDidFailWithError(*this, *error);
        return;
    }
    delegate->productsRequestDidReceiveResponse(*this, response);
    delegate->requestDidFinish(*this);
}

PaymentQueue& PaymentQueue::defaultQueue() {
    static PaymentQueue instance;
    return instance;
}

bool PaymentQueue::canMakePayments() { return Store::shared().canMakePayments(); }

std::size_t PaymentQueue::observerCount() const {
    return static_cast<std::size_t>(
        std::count_if(observers_.begin(), observers_.end(), [](const auto& weak) { return !weak.expired(); }));
}

void PaymentQueue::addTransactionObserver(std::weak_ptr<PaymentTransactionObserver> observer) {
    observers_.push_back(observer);
    if (transactions_.empty()) return;
    fnd::RunLoop::main().post([this, observer = std::move(observer), pending = transactions_] {
        if (const auto target = observer.lock()) target->paymentQueueUpdatedTransactions(*this, pending);
    });
}

void PaymentQueue::removeTransactionObserver(const PaymentTransactionObserver* observer) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const auto& weak) {
                                        const auto target = weak.lock();
                                        return !target || target.get() == observer;
                                    }),
                     observers_.end());
}

void PaymentQueue::report(std::vector<PaymentTransaction> transactions, bool removed) {
    fnd::RunLoop::main().post([this, transactions = std::move(transactions), removed] {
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

void PaymentQueue::addPayment(const Payment& payment) {
    payments_.push_back(payment);
    PaymentTransaction transaction;
    transaction.transactionIdentifier = std::to_string(1000000000000000L + nextTransaction_++);
    transaction.payment = payment;
    transactions_.push_back(transaction);
    keepUnfinished();
    report({transaction}, false);
    scheduleOutcome(transaction);
}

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
    if (it == transactions_.end() || state == PaymentTransactionState::Purchasing) return;
    it->transactionState = state;
    if (state == PaymentTransactionState::Failed) {
        it->error = error ? error : fnd::Error{kStoreErrorDomain, kStoreErrorUnknown, "", nullptr};
    }
    // The receipt holds the purchase before anyone hears of it.
    if (state == PaymentTransactionState::Purchased) Store::shared().recordPurchase(*it);
    keepUnfinished();
    report({*it}, false);
}

void PaymentQueue::finishTransaction(const PaymentTransaction& transaction) {
    const auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const PaymentTransaction& t) {
        return t.transactionIdentifier == transaction.transactionIdentifier;
    });
    if (it == transactions_.end()) return;
    PaymentTransaction removed = *it;
    transactions_.erase(it);
    keepUnfinished();
    finished_.push_back(removed.transactionIdentifier);
    report({removed}, true);
}

void PaymentQueue::addUnfinishedTransactionForTesting(PaymentTransaction transaction) {
    if (transaction.transactionIdentifier.empty()) {
        transaction.transactionIdentifier = std::to_string(1000000000000000L + nextTransaction_++);
    }
    transactions_.push_back(std::move(transaction));
    keepUnfinished();
}

namespace {

// The kept file is the store's own, but a start must not choke on a damaged one.
constexpr std::uintmax_t kMaxUnfinishedFileBytes = 1 << 20;
constexpr std::size_t kMaxUnfinishedTransactions = 1000;

const char* transactionStateName(PaymentTransactionState state) {
    switch (state) {
    case PaymentTransactionState::Purchasing: return "purchasing";
    case PaymentTransactionState::Purchased: return "purchased";
    case PaymentTransactionState::Failed: return "failed";
    case PaymentTransactionState::Restored: return "restored";
    case PaymentTransactionState::Deferred: return "deferred";
    }
    return "purchasing";
}

std::optional<PaymentTransactionState> transactionStateNamed(const std::string& name) {
    for (const auto state : {PaymentTransactionState::Purchasing, PaymentTransactionState::Purchased,
                             PaymentTransactionState::Failed, PaymentTransactionState::Restored,
                             PaymentTransactionState::Deferred}) {
        if (name == transactionStateName(state)) return state;
    }
    return std::nullopt;
}

fnd::Json transactionJson(const PaymentTransaction& transaction) {
    fnd::Json entry = {{"transaction_id", transaction.transactionIdentifier},
                       {"product_id", transaction.payment.productIdentifier},
                       {"quantity", transaction.payment.quantity},
                       {"state", transactionStateName(transaction.transactionState)}};
    if (transaction.error) {
        entry["error"] = {{"domain", transaction.error->domain},
                          {"code", transaction.error->code},
                          {"description", transaction.error->localizedDescription}};
    }
    return entry;
}

std::optional<PaymentTransaction> transactionOf(const fnd::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto text = [&](const char* key) {
        const auto value = entry.find(key);
        return value != entry.end() && value->is_string() ? value->get<std::string>() : std::string();
    };
    const auto state = transactionStateNamed(text("state"));
    const auto quantity = entry.value("quantity", fnd::Json(1));
    if (!state || text("transaction_id").empty() || text("product_id").empty() || !quantity.is_number_integer())
        return std::nullopt;
    PaymentTransaction transaction;
    transaction.transactionIdentifier = text("transaction_id");
    transaction.payment = {text("product_id"), quantity.get<int>()};
    transaction.transactionState = *state;
    const auto error = entry.value("error", fnd::Json());
    if (error.is_object()) {
        transaction.error = fnd::Error{error.value("domain", std::string(kStoreErrorDomain)),
                                       error.value("code", kStoreErrorUnknown),
                                       error.value("description", std::string()), nullptr};
    }
    return transaction;
}

// The kept transactions, none when the file is missing; an unreadable file is moved aside.
std::vector<PaymentTransaction> readUnfinished(const std::filesystem::path& path) {
    if (!fnd::FileSystem::exists(path)) return {};
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const auto bytes = !error && size <= kMaxUnfinishedFileBytes ? fnd::FileSystem::readFile(path) : std::nullopt;
    const fnd::Json file = bytes ? fnd::Json::parse(bytes->begin(), bytes->end(), nullptr, false) : fnd::Json();
    std::vector<PaymentTransaction> transactions;
    bool readable = file.is_array() && file.size() <= kMaxUnfinishedTransactions;
    for (const auto& entry : readable ? file : fnd::Json::array()) {
        const auto transaction = transactionOf(entry);
        readable = readable && transaction.has_value();
        if (transaction) transactions.push_back(*transaction);
    }
    if (readable) return transactions;
    fnd::log("the store's unfinished transactions could not be read: they are moved aside");
    std::filesystem::rename(path, path.string() + ".unreadable", error);
    return {};
}

}  // namespace

std::filesystem::path PaymentQueue::unfinishedTransactionsPath() {
    return fnd::AppFolders::home() / "StoreKit" / "transactions.json";
}

void PaymentQueue::keepUnfinished() const {
    fnd::Json file = fnd::Json::array();
    for (const auto& transaction : transactions_) file.push_back(transactionJson(transaction));
    const auto path = unfinishedTransactionsPath();
    if (!fnd::FileSystem::createDirectory(path.parent_path()) || !fnd::AtomicFile::write(path, file.dump()))
        fnd::log("the store's unfinished transactions could not be written");
}

void PaymentQueue::restoreUnfinished() {
    transactions_ = readUnfinished(unfinishedTransactionsPath());
    // A payment the last run left going goes on to its outcome.
    for (const auto& transaction : transactions_) {
        if (transaction.transactionState == PaymentTransactionState::Purchasing) scheduleOutcome(transaction);
    }
}

Store& Store::shared() {
    static Store instance;
    return instance;
}

namespace {

std::optional<PaymentOutcome> outcomeNamed(const fnd::Json& product) {
    const std::string name = product.value("outcome", std::string("purchased"));
    const std::string description = product.value("error", std::string());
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

// The receipt file's JSON, or an empty receipt of the app when there is none (or not ours).
fnd::Json currentReceipt() {
    const auto bytes = fnd::FileSystem::readFile(Store::appStoreReceiptPath());
    fnd::Json receipt = bytes ? fnd::Json::parse(bytes->begin(), bytes->end(), nullptr, false) : fnd::Json();
    const bool ours = receipt.is_object() && receipt.value("bundle_id", fnd::Json()) == Store::kAppBundleIdentifier &&
                      receipt.contains("in_app") && receipt["in_app"].is_array();
    if (!ours) receipt = {{"bundle_id", Store::kAppBundleIdentifier}, {"in_app", fnd::Json::array()}};
    receipt.erase("signature");
    return receipt;
}

}  // namespace

std::filesystem::path Store::storeFilePath() { return fnd::AppFolders::home() / "StoreKit" / "store.json"; }

bool Store::loadStoreFile(std::string& error) {
    *this = Store();
    const bool loaded = readStoreFile(error);
    PaymentQueue::defaultQueue().restoreUnfinished();
    return loaded;
}

bool Store::readStoreFile(std::string& error) {
    const auto path = storeFilePath();
    if (!fnd::FileSystem::exists(path)) return true;
    const auto bytes = fnd::FileSystem::readFile(path);
    const fnd::Json file = bytes ? fnd::Json::parse(bytes->begin(), bytes->end(), nullptr, false) : fnd::Json();
    const auto products = file.is_object() ? file.find("products") : file.end();
    if (!file.is_object() || (products != file.end() && !products->is_array())) {
        error = path.string() + " is not a store description";
        return false;
    }
    Store loaded;
    loaded.canMakePayments_ = file.value("canMakePayments", true);
    loaded.receiptSigningKey_ = file.value("receiptSigningKey", std::string());
    for (const auto& product : products != file.end() ? *products : fnd::Json::array()) {
        const auto outcome = product.is_object() ? outcomeNamed(product) : std::nullopt;
        const std::string identifier = product.is_object() ? product.value("identifier", std::string()) : std::string();
        if (!outcome || identifier.empty() || !product.value("price", fnd::Json()).is_number()) {
            error = path.string() + ": a product without an identifier, a price or a known outcome";
            return false;
        }
        loaded.products_.push_back({identifier, product.value("title", std::string()),
                                    product.value("description", std::string()), product.value("price", 0.0),
                                    product.value("locale", std::string())});
        loaded.outcomes_[identifier] = *outcome;
    }
    *this = std::move(loaded);
    // Transaction identifiers of this run differ from those of earlier runs and other devices.
    PaymentQueue::defaultQueue().setNextTransactionNumber(1 + 100000LL * fnd::secureRandomUniform(900000000));
    return true;
}

void Store::recordPurchase(const PaymentTransaction& transaction) {
    if (receiptSigningKey_.empty()) return;
    fnd::Json receipt = currentReceipt();
    receipt["in_app"].push_back({{"product_id", transaction.payment.productIdentifier},
                                 {"transaction_id", transaction.transactionIdentifier},
                                 {"purchase_date_ms", static_cast<long long>(fnd::Clock::current().now() * 1000)}});
    const auto signature = fnd::ed25519SignBase64(receiptSigningKey_, receipt.dump());
    if (!signature) {
        fnd::log("the store's signing key is not an Ed25519 private key: no receipt is written");
        return;
    }
    receipt["signature"] = *signature;
    const auto path = appStoreReceiptPath();
    if (!fnd::FileSystem::createDirectory(path.parent_path()) || !fnd::AtomicFile::write(path, receipt.dump()))
        fnd::log("the store receipt could not be written");
}

PaymentOutcome Store::outcomeFor(const std::string& productIdentifier) const {
    const auto it = outcomes_.find(productIdentifier);
    return it == outcomes_.end() ? PaymentOutcome{} : it->second;
}

void Store::setPaymentOutcomeForTesting(const std::string& productIdentifier, PaymentOutcome outcome) {
    outcomes_[productIdentifier] = std::move(outcome);
}

std::filesystem::path Store::appStoreReceiptPath() { return fnd::AppFolders::home() / "StoreKit" / "receipt"; }

bool Store::setReceiptForTesting(const std::optional<fnd::Bytes>& receipt) {
    const auto path = appStoreReceiptPath();
    if (!receipt) return fnd::FileSystem::removeItem(path) || !fnd::FileSystem::exists(path);
    return fnd::FileSystem::createDirectory(path.parent_path()) && fnd::AtomicFile::write(path, *receipt);
}

std::optional<fnd::Error> Store::productPageAnswer(const std::string& itemIdentifier) const {
    if (productPageError_) return productPageError_;
    const bool digits = !itemIdentifier.empty() && std::all_of(itemIdentifier.begin(), itemIdentifier.end(),
                                                               [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digits) return std::nullopt;
    return fnd::Error{kStoreErrorDomain, kStoreErrorProductNotAvailable, "The product is not available.", nullptr};
}

void Store::resetForTesting() {
    *this = Store();
    PaymentQueue::defaultQueue().resetForTesting();
}

}  // namespace svc
