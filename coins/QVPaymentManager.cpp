/*
 * Takes one store purchase at a time from the product lookup to its outcome. A start first looks
 * for a fitting paid transaction already in the queue; without one it requests the product, and
 * the response adds the payment. From then on the queue's updates drive the purchase into
 * completeTransaction or failedTransaction. Success and failure alike end in report(), which
 * clears the purchase's fields before it calls the callback. isRunningPurchase checks queue
 * transactions against those fields, so they must be set before a payment is added.
 */
#include "coins/QVPaymentManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/format/NumberText.h"

#include <algorithm>

namespace {

std::shared_ptr<QVPaymentManager>& instance() {
    static std::shared_ptr<QVPaymentManager> manager;
    return manager;
}

// The price as the store's number prints ("6", "0.99").
std::string priceText(double price) { return fnd::numberText(price); }

}  // namespace

const std::shared_ptr<QVPaymentManager>& QVPaymentManager::sharedInstance() {
    auto& manager = instance();
    if (!manager) {
        manager = std::shared_ptr<QVPaymentManager>(new QVPaymentManager());
        svc::PaymentQueue::defaultQueue().addTransactionObserver(manager);
    }
    return manager;
}

// Unregisters by plain pointer, because shared_from_this() no longer works once the last owner is
// gone.
QVPaymentManager::~QVPaymentManager() { svc::PaymentQueue::defaultQueue().removeTransactionObserver(this); }

void QVPaymentManager::resetForTesting() { instance().reset(); }

void QVPaymentManager::startWithProductIdentifier(const std::string& productIdentifier,
                                                  CompletionHandler completionHandler) {
    // The empty name counts in the matching like any other: such a start takes up only paid
    // transactions whose payment has an empty name as well.
    startWithProductIdentifier(productIdentifier, std::string(), std::move(completionHandler));
}

void QVPaymentManager::startWithProductIdentifier(const std::string& productIdentifier,
                                                  const std::string& applicationUsername,
                                                  CompletionHandler completionHandler) {
    // A start replaces the one before: its products request adds no payment any more.
    if (productsRequest_) productsRequest_->cancel();
    // The callback of a replaced purchase is overwritten without being called.
    completionHandler_ = std::move(completionHandler);
    productIdentifier_ = productIdentifier;
    applicationUsername_ = applicationUsername;
    clearPayment();
    if (!svc::PaymentQueue::canMakePayments()) {
        // Here, and when a paid transaction is found below, the callback runs before the start
        // returns.
        report(false, "很抱歉，您无法购买该产品，请联系客服", "");
        return;
    }
    // A paid purchase of this product for the same name left unfinished (by an earlier run, or a
    // receipt that could not be read or kept) completes this one: nothing is charged twice, and
    // nobody is credited with what another purchase paid.
    const auto& waiting = svc::PaymentQueue::defaultQueue().transactions();
    const auto paid = std::find_if(waiting.begin(), waiting.end(), [&](const svc::PaymentTransaction& transaction) {
        return transaction.transactionState == svc::PaymentTransactionState::Purchased &&
               transaction.payment.productIdentifier == productIdentifier &&
               transaction.payment.applicationUsername == applicationUsername;
    });
    if (paid != waiting.end()) {
        // A copy, because finishing the transaction can change the list the iterator points into.
        completeTransaction(svc::PaymentTransaction(*paid));
        return;
    }
    productsRequest_ = svc::ProductsRequest::create({productIdentifier});
    // A weak reference, since the manager owns the request and a strong one back would keep both
    // alive.
    productsRequest_->setDelegate(weak_from_this());
    productsRequest_->start();
}

void QVPaymentManager::productsRequestDidReceiveResponse(svc::ProductsRequest&, const svc::ProductsResponse& response) {
    // The product bought is the one asked for, whatever else the list holds.
    const auto product = std::find_if(response.products.begin(), response.products.end(),
                                      [&](const svc::StoreProduct& each) { return each.productIdentifier == productIdentifier_; });
    if (product == response.products.end()) {
        report(false, "产品数据为空", "");
        return;
    }
    fnd::log(product->localizedDescription);
    fnd::log(product->localizedTitle);
    fnd::log(priceText(product->price));
    fnd::log(product->priceLocale);
    fnd::log(product->productIdentifier);
    addPayment(*product);
}

void QVPaymentManager::addPayment(const svc::StoreProduct& product) {
    auto& queue = svc::PaymentQueue::defaultQueue();
    // Whatever the queue holds now is older than this purchase.
    for (const auto& transaction : queue.transactions()) earlierTransactions_.insert(transaction.transactionIdentifier);
    // Set before the payment is added, so that an update sent during addPayment already finds it.
    // With "t1" noted above, an update of "t1" belongs to an older purchase, and one of "t2", with
    // the same product and name, to this one.
    paymentAdded_ = true;
    auto payment = svc::Payment::withProduct(product);
    payment.applicationUsername = applicationUsername_;
    queue.addPayment(payment);
}

void QVPaymentManager::clearPayment() {
    paymentAdded_ = false;
    earlierTransactions_.clear();
}

void QVPaymentManager::requestDidFinish(svc::ProductsRequest&) { fnd::log("requestDidFinish:(SKRequest *)reques"); }

void QVPaymentManager::requestDidFailWithError(svc::ProductsRequest&, const fnd::Error& error) {
    fnd::log("request:(SKRequest *)request didFailWithError:(NSError *)error");
    // Without products there is no purchase: it ends here instead of keeping its caller busy.
    report(false, error.localizedDescription.empty() ? "付款失败" : error.localizedDescription, "");
}

// After report() the callback and the product are empty, so this is false for each transaction
// until another payment is added.
bool QVPaymentManager::isRunningPurchase(const svc::PaymentTransaction& transaction) const {
    return completionHandler_ && paymentAdded_ && !productIdentifier_.empty() &&
           transaction.payment.productIdentifier == productIdentifier_ &&
           transaction.payment.applicationUsername == applicationUsername_ &&
           earlierTransactions_.count(transaction.transactionIdentifier) == 0;
}

void QVPaymentManager::paymentQueueUpdatedTransactions(svc::PaymentQueue&,
                                                       const std::vector<svc::PaymentTransaction>& transactions) {
    fnd::log("Sent when the transaction array has changed (additions or state changes).  Client should check state "
             "of transactions and finish as appropriate.");
    // Ownership is checked anew for each transaction, since completing one clears the running
    // purchase. Of two paid ones with the same product and name in one batch, the first is
    // completed and the second stays in the queue, unless the callback started a purchase in
    // between.
    for (const auto& transaction : transactions) {
        switch (transaction.transactionState) {
        case svc::PaymentTransactionState::Purchasing:
            break;
        case svc::PaymentTransactionState::Purchased:
        case svc::PaymentTransactionState::Failed:
            if (!isRunningPurchase(transaction) && transaction.transactionState == svc::PaymentTransactionState::Failed) {
                // An earlier failure (another run's, or before this purchase's payment): nothing to
                // keep, and it must not end the purchase running.
                fnd::log("a failed transaction of " + transaction.payment.productIdentifier +
                         " from before the running purchase is finished");
                svc::PaymentQueue::defaultQueue().finishTransaction(transaction);
            } else if (!isRunningPurchase(transaction)) {
                // Not this purchase's: left in the queue for the purchase of its product.
                fnd::log("a transaction of " + transaction.payment.productIdentifier + " no purchase waits for stays in the queue");
            } else if (transaction.transactionState == svc::PaymentTransactionState::Purchased) {
                completeTransaction(transaction);
            } else {
                failedTransaction(transaction);
            }
            break;
        case svc::PaymentTransactionState::Restored:
            fnd::log("已经购买过该产品");
            break;
        case svc::PaymentTransactionState::Deferred:
            fnd::log("SKPaymentTransactionStateDeferred");
            break;
        }
    }
}

// Reached from a queue update or straight from a start that found a paid transaction. In the
// second case no payment was added, so isRunningPurchase cannot be required here.
void QVPaymentManager::completeTransaction(const svc::PaymentTransaction& transaction) {
    const auto receipt = svc::Store::receiptListing(transaction.transactionIdentifier);
    if (!receipt) {
        // No receipt that lists the purchase, no proof of it: the transaction stays for a later try.
        report(false, kReceiptUnreadable, "");
        return;
    }
    // The cast only lets the receipt's bytes be read as characters; the view copies nothing. Bytes
    // 01 02 03 become "AQID".
    const std::string encoded =
        fnd::base64Encode(std::string_view(reinterpret_cast<const char*>(receipt->data()), receipt->size()));
    // The callback keeps the receipt with its order; the transaction is finished once it is kept.
    // Otherwise it stays paid and unfinished, and completes the next purchase for its order.
    if (report(true, "付款成功", encoded)) {
        svc::PaymentQueue::defaultQueue().finishTransaction(transaction);
    } else {
        fnd::log("the receipt of the purchase " + transaction.transactionIdentifier +
                 " is not kept: the transaction stays unfinished");
    }
}

void QVPaymentManager::finishPaidTransactions(const std::string& applicationUsername) {
    // The empty name is shared by all purchases started without one, so finishing by it would drop
    // paid transactions that have nothing to do with each other.
    if (applicationUsername.empty()) return;
    auto& queue = svc::PaymentQueue::defaultQueue();
    // Loops over a copy, because finishTransaction can take entries out of the queue's list.
    for (const auto& transaction : std::vector(queue.transactions())) {
        if (transaction.transactionState == svc::PaymentTransactionState::Purchased &&
            transaction.payment.applicationUsername == applicationUsername)
            queue.finishTransaction(transaction);
    }
}

void QVPaymentManager::failedTransaction(const svc::PaymentTransaction& transaction) {
    std::string message = "付款失败";
    if (transaction.error) {
        // Cancelling is checked first, so its own text wins over a description the store sends
        // along; an error without a description, like no error at all, keeps the general message.
        if (transaction.error->code == svc::kStoreErrorPaymentCancelled) {
            message = "用户取消交易";
        } else if (!transaction.error->localizedDescription.empty()) {
            message = transaction.error->localizedDescription;
        }
    }
    // Finished whatever the callback answers, as there is no receipt to keep, and before the
    // report, so that a purchase the callback starts no longer meets this transaction.
    svc::PaymentQueue::defaultQueue().finishTransaction(transaction);
    report(false, message, "");
}

void QVPaymentManager::restoreTransaction(const svc::PaymentTransaction& transaction) {
    svc::PaymentQueue::defaultQueue().finishTransaction(transaction);
}

bool QVPaymentManager::report(bool success, const std::string& message, const std::string& receipt) {
    // The callback is moved out and the fields are cleared before the call, so that it may start
    // the next purchase: clearing afterwards would wipe what that start has set.
    const CompletionHandler handler = std::move(completionHandler_);
    completionHandler_ = nullptr;
    productIdentifier_.clear();
    applicationUsername_.clear();
    clearPayment();
    productsRequest_.reset();
    // Without a callback the answer is false, and completeTransaction then leaves a paid
    // transaction unfinished.
    return handler && handler(success, message, receipt);
}

// This callback and the ones after it only log; the purchase's fields do not depend on them.
void QVPaymentManager::paymentQueueRemovedTransactions(svc::PaymentQueue&, const std::vector<svc::PaymentTransaction>&) {
    fnd::log("Sent when transactions are removed from the queue (via finishTransaction:).");
}

void QVPaymentManager::paymentQueueRestoreCompletedTransactionsFailedWithError(svc::PaymentQueue&, const fnd::Error&) {
    fnd::log("Sent when an error is encountered while adding transactions from the user's purchase history back to the "
             "queue.");
}

void QVPaymentManager::paymentQueueRestoreCompletedTransactionsFinished(svc::PaymentQueue&) {
    fnd::log("Sent when all transactions from the user's purchase history have successfully been added back to the queue.");
}

void QVPaymentManager::paymentQueueUpdatedDownloads(svc::PaymentQueue&) { fnd::log("Sent when the download state has changed"); }
