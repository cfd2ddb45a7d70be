#include "platform/services/Store.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/RunLoop.h"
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
    report({transaction}, false);
    const PaymentOutcome outcome = Store::shared().outcomeFor(payment.productIdentifier);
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
    report({*it}, false);
}

void PaymentQueue::finishTransaction(const PaymentTransaction& transaction) {
    const auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const PaymentTransaction& t) {
        return t.transactionIdentifier == transaction.transactionIdentifier;
    });
    if (it == transactions_.end()) return;
    PaymentTransaction removed = *it;
    transactions_.erase(it);
    finished_.push_back(removed.transactionIdentifier);
    report({removed}, true);
}

void PaymentQueue::addUnfinishedTransactionForTesting(PaymentTransaction transaction) {
    if (transaction.transactionIdentifier.empty()) {
        transaction.transactionIdentifier = std::to_string(1000000000000000L + nextTransaction_++);
    }
    transactions_.push_back(std::move(transaction));
}

Store& Store::shared() {
    static Store instance;
    return instance;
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
