#pragma once

#include "platform/services/Store.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Buys one App Store coin product by its identifier and reports once: success, a message for
// the user and, after a purchase, the app's store receipt as one line of Base64. The callback
// of a purchase keeps the receipt and answers whether it is kept (on disk): only then is the
// transaction finished, so that a stop or a failed check loses no paid purchase. A purchase whose
// receipt cannot be read, or was not kept, stays paid and unfinished. A purchase may
// name what it is for (the payment's application user name, opaque here): a paid transaction left
// unfinished completes only a later purchase of the same product for the same name. One purchase
// at a time: paid transactions reported while none runs, or not the running purchase's, stay
// in the queue; failed ones that are not the running purchase's (an earlier run's) are finished.
class QVPaymentManager : public svc::PaymentTransactionObserver,
                         public svc::ProductsRequestDelegate,
                         public std::enable_shared_from_this<QVPaymentManager> {
public:
    // Answers, after a success, whether the receipt is kept; the answer to a failure is not used.
    using CompletionHandler = std::function<bool(bool success, const std::string& message, const std::string& receipt)>;

    static constexpr const char* kReceiptUnreadable = "支付凭证读取失败，请稍后在充值列表中继续支付";

    // The one manager, the payment queue's observer from its creation on.
    static const std::shared_ptr<QVPaymentManager>& sharedInstance();
    ~QVPaymentManager() override;

    void startWithProductIdentifier(const std::string& productIdentifier, CompletionHandler completionHandler);
    // A purchase for `applicationUsername`, which its payment carries.
    void startWithProductIdentifier(const std::string& productIdentifier, const std::string& applicationUsername,
                                    CompletionHandler completionHandler);
    void completeTransaction(const svc::PaymentTransaction& transaction);
    void failedTransaction(const svc::PaymentTransaction& transaction);
    // Finishes the transaction and reports nothing.
    void restoreTransaction(const svc::PaymentTransaction& transaction);
    // Finishes the paid transactions bought for `applicationUsername` (not empty) that were left
    // unfinished: what they paid for has been credited.
    void finishPaidTransactions(const std::string& applicationUsername);
    // The product of the purchase running, empty when none runs.
    const std::string& purchasingProductIdentifier() const { return productIdentifier_; }

    void productsRequestDidReceiveResponse(svc::ProductsRequest& request, const svc::ProductsResponse& response) override;
    void requestDidFinish(svc::ProductsRequest& request) override;
    void requestDidFailWithError(svc::ProductsRequest& request, const fnd::Error& error) override;
    void paymentQueueUpdatedTransactions(svc::PaymentQueue& queue,
                                         const std::vector<svc::PaymentTransaction>& transactions) override;
    void paymentQueueRemovedTransactions(svc::PaymentQueue& queue,
                                         const std::vector<svc::PaymentTransaction>& transactions) override;
    void paymentQueueRestoreCompletedTransactionsFailedWithError(svc::PaymentQueue& queue, const fnd::Error& error) override;
    void paymentQueueRestoreCompletedTransactionsFinished(svc::PaymentQueue& queue) override;
    void paymentQueueUpdatedDownloads(svc::PaymentQueue& queue) override;

    // Drops the manager; the next use makes a new one.
    static void resetForTesting();

private:
    QVPaymentManager() = default;
    // Ends the running purchase with the outcome; its callback is dropped after this one call.
    // Answers what the callback answered (false without one).
    bool report(bool success, const std::string& message, const std::string& receipt);
    // Whether the transaction belongs to the purchase running: one of its product and name that
    // appeared in the queue after the purchase's payment was added.
    bool isRunningPurchase(const svc::PaymentTransaction& transaction) const;
    void addPayment(const svc::StoreProduct& product);
    // Forgets the running purchase's payment.
    void clearPayment();

    CompletionHandler completionHandler_;
    std::string productIdentifier_;
    std::string applicationUsername_;
    bool paymentAdded_ = false;
    // The transactions the queue held when the running purchase's payment was added.
    std::set<std::string> earlierTransactions_;
    std::shared_ptr<svc::ProductsRequest> productsRequest_;
};
