#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>
#include <string>

// One coin top-up at a time: an order from the coin service, the purchase of its App Store
// product, the change-pay call and the receipt check. Every order made and the receipt bought
// for it are kept in the user defaults ("com.quorvex.client.payment_product"), so an order that
// did not finish can be taken up again from the order history. Each end calls the caller back
// once and posts "com.quorvex.client.payment_request_finished_notification". Main thread only.
class QVPaymentRequest {
public:
    using CompletionHandler = std::function<void(bool status, const std::string& message)>;

    static constexpr const char* kPaymentProductsKey = "com.quorvex.client.payment_product";
    static constexpr const char* kFinishedNotification = "com.quorvex.client.payment_request_finished_notification";
    static constexpr const char* kBusyMessage = "订单正在交易，完成后重试";
    static constexpr const char* kServerDataMessage = "服务器数据异常";

    static QVPaymentRequest& sharedInstance();

    // A new top-up from the order step.
    void addOrderWithUserId(const std::string& userId, const std::string& sum, const std::string& productId,
                            CompletionHandler completionHandler);
    // An order taken up again at the purchase step.
    void startTransactionWithProductIdentifier(const std::string& productIdentifier, const std::string& orderNo,
                                               CompletionHandler completionHandler);
    // An order taken up again at the change-pay step, with its stored receipt.
    void requestProductStatusWithOrderNo(const std::string& orderNo, CompletionHandler completionHandler);
    // Whether a receipt is stored for the order.
    bool isReceiptValidForOrderNo(const std::string& orderNo) const;
    void clearCompletionHandler() { paymentRequestCompletionHandler_ = nullptr; }
    bool isBusy() const { return static_cast<bool>(paymentRequestCompletionHandler_); }

    // The steps.
    void startTransactionWithProductIdentifier(const std::string& productIdentifier, const std::string& orderNo);
    void requestProductStatusWithOrderNo(const std::string& orderNo);
    void checkReceiptIsValidForOrderNo(const std::string& orderNo);
    void completionHandlerWithMsg(const fnd::Json& message, bool status);
    void saveWithOrderNo(const std::string& orderNo);
    // True when the receipt is kept on disk with its order.
    bool saveWithReceipt(const std::string& receipt, const std::string& key);
    // The pending orders: order number to "" or its receipt.
    fnd::Json paymentProducts() const;
    // True when the orders are written to disk (they are in memory in any case).
    bool setPaymentProducts(const fnd::Json& products);

    // What the purchase for an order carries as its payment's application user name: the order
    // and the signed-in account, so that a paid purchase left unfinished completes only that
    // order of that account.
    static std::string paymentOwnerOf(const std::string& orderNo);

    // The coin service's address with a scheme.
    static std::string coinServiceBase();

    static void resetForTesting();

private:
    QVPaymentRequest() = default;
    // Stores the caller's callback unless a top-up runs (that caller hears so at once).
    bool begin(CompletionHandler completionHandler);
    void orderAnswered(const fnd::Json& reply);

    CompletionHandler paymentRequestCompletionHandler_;
};
