/*
 * Runs a coin top-up as a chain of asynchronous steps: order, purchase, change-pay call, receipt
 * check. A public entry point first passes `begin`, which holds the caller's callback, and then
 * joins the chain at its own step. A step either starts the next one from its reply or ends the
 * run through `completionHandlerWithMsg`. Two things are shared between the steps: the held
 * callback, which also marks the run as busy, and the stored dictionary of orders, through which
 * the receipt passes from the purchase to the check.
 */
#include "coins/QVPaymentRequest.h"

#include "coins/QVAPIHelperReward.h"
#include "coins/QVPaymentManager.h"
#include "coins/RewardStatus.h"
#include "core/StringExtensions.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "ui/ToastExtensions.h"

namespace {

// The result is a reference into the reply, or to one static null value when there is no reply, so
// it may be used only while `result` lives. Callers test `is_object()` before reading members.
const fnd::Json& replyOf(const RequestResultPtr& result) {
    static const fnd::Json none;
    return result && result->data ? *result->data : none;
}

// A text member of a dictionary, "" when missing or not a text.
std::string textOf(const fnd::Json& dictionary, const char* key) {
    const auto value = dictionary.find(key);
    return value != dictionary.end() && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

QVPaymentRequest& QVPaymentRequest::sharedInstance() {
    static QVPaymentRequest instance;
    return instance;
}

void QVPaymentRequest::resetForTesting() { sharedInstance().paymentRequestCompletionHandler_ = nullptr; }

// For order "A1" and user "bob" the text is ["A1","bob"]. The user name is read at each call, so
// the text made when the purchase starts equals the one made when it is finished only if the same
// account is signed in. The `replace` handler puts a substitute character for invalid UTF-8, where
// the default would throw.
std::string QVPaymentRequest::paymentOwnerOf(const std::string& orderNo) {
    // A list of two texts: no order number and account name can pass for another pair.
    return fnd::Json::array({orderNo, QVAccount::sharedInstance().userName().value_or("")})
        .dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

std::string QVPaymentRequest::coinServiceBase() { return QVAPIHelperReward::rewardBaseUrl(); }

// The held callback is itself the busy mark, so a run counts as busy only while a non-empty
// callback is stored.
bool QVPaymentRequest::begin(CompletionHandler completionHandler) {
    if (paymentRequestCompletionHandler_) {
        // The refused caller is answered directly: `completionHandlerWithMsg` would use up the
        // callback of the run in progress and announce its end.
        if (completionHandler) completionHandler(false, kBusyMessage);
        return false;
    }
    paymentRequestCompletionHandler_ = std::move(completionHandler);
    return true;
}

void QVPaymentRequest::addOrderWithUserId(const std::string& userId, const std::string& sum, const std::string& productId,
                                          CompletionHandler completionHandler) {
    if (!begin(std::move(completionHandler))) return;
    // Each value is encoded on its own, so that a "&" or "=" inside one cannot split the query.
    const std::string url = fnd::stringWithFormat("%@/api/order/add?user_id=%@&sum=%@&type=2&product_id=%@", coinServiceBase(),
                                                  stringByURLEncode(userId), stringByURLEncode(sum), stringByURLEncode(productId));
    RequsetManager::requestFeedBackBlock([](const RequestResultPtr& result) { sharedInstance().orderAnswered(replyOf(result)); },
                                         url);
}

void QVPaymentRequest::orderAnswered(const fnd::Json& reply) {
    // The tests go from the outside in, because `front()` is undefined on an empty array. A reply
    // such as {"data":[{"order_no":"A1","product_no":"P6"}]} gives "A1" and "P6"; other shapes
    // leave both texts empty and end the run below.
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    const bool listed = reply.is_object() && data != reply.end() && data->is_array() && !data->empty() &&
                        data->front().is_object();
    const std::string orderNo = listed ? textOf(data->front(), "order_no") : std::string();
    const std::string productNo = listed ? textOf(data->front(), "product_no") : std::string();
    // Without an order number and a product there is nothing to buy.
    if (orderNo.empty() || productNo.empty()) {
        completionHandlerWithMsg(kServerDataMessage, false);
        return;
    }
    // The order is stored before the purchase starts, so a purchase that breaks off still leaves
    // it on record.
    saveWithOrderNo(orderNo);
    startTransactionWithProductIdentifier(productNo, orderNo);
}

void QVPaymentRequest::startTransactionWithProductIdentifier(const std::string& productIdentifier, const std::string& orderNo,
                                                             CompletionHandler completionHandler) {
    if (!begin(std::move(completionHandler))) return;
    startTransactionWithProductIdentifier(productIdentifier, orderNo);
}

void QVPaymentRequest::startTransactionWithProductIdentifier(const std::string& productIdentifier, const std::string& orderNo) {
    // The callback's return value tells the payment manager whether the purchase may be finished;
    // it is true only once the receipt is stored.
    QVPaymentManager::sharedInstance()->startWithProductIdentifier(
        productIdentifier, paymentOwnerOf(orderNo),
        [orderNo](bool success, const std::string& message, const std::string& receipt) {
            auto& request = sharedInstance();
            if (!success) {
                request.completionHandlerWithMsg(message, false);
                return false;
            }
            showToast("正在提交订单数据,请稍等");
            // A receipt that is not kept (the preferences not writable in this run) leaves the
            // purchase unfinished: it completes the order's next payment.
            const bool kept = request.saveWithReceipt(receipt, orderNo);
            // This must follow the save, since the receipt check reads the receipt back from the
            // stored orders. It runs even when the receipt did not reach the disk.
            request.requestProductStatusWithOrderNo(orderNo);
            return kept;
        });
}

void QVPaymentRequest::requestProductStatusWithOrderNo(const std::string& orderNo, CompletionHandler completionHandler) {
    if (!begin(std::move(completionHandler))) return;
    requestProductStatusWithOrderNo(orderNo);
}

void QVPaymentRequest::requestProductStatusWithOrderNo(const std::string& orderNo) {
    const std::string url =
        fnd::stringWithFormat("%@/api/order/changepay?order_no=%@", coinServiceBase(), stringByURLEncode(orderNo));
    RequsetManager::requestFeedBackBlock(
        [orderNo](const RequestResultPtr& result) {
            auto& request = sharedInstance();
            const fnd::Json& reply = replyOf(result);
            // The null message becomes `kServerDataMessage` in `completionHandlerWithMsg`. This
            // test must stay ahead of the `value` call below, which throws on anything but an
            // object.
            if (!reply.is_object()) return request.completionHandlerWithMsg(nullptr, false);
            if (!rewardStatusOf(reply)) return request.completionHandlerWithMsg(reply.value("msg", fnd::Json()), false);
            request.checkReceiptIsValidForOrderNo(orderNo);
        },
        url);
}

void QVPaymentRequest::checkReceiptIsValidForOrderNo(const std::string& orderNo) {
    // The copy must be held in a local: `entry` points into it and is read again after the lookup.
    const fnd::Json products = paymentProducts();
    const auto entry = products.find(orderNo);
    if (entry == products.end()) {
        completionHandlerWithMsg("订单不存在，如有疑问，请联系客服", false);
        return;
    }
    // The layer form-encodes the fields: the receipt goes in as it is.
    const fnd::Json fields = {{"order_no", orderNo}, {"sign", entry->is_string() ? entry->get<std::string>() : std::string()}};
    RequsetManager::requestPostFeedBackBlock(
        [orderNo](const RequestResultPtr& result) {
            auto& request = sharedInstance();
            const fnd::Json& reply = replyOf(result);
            if (!reply.is_object()) return request.completionHandlerWithMsg(nullptr, false);
            // Only a credited order finishes its purchase, and it does so before the caller is
            // told. Otherwise the purchase is left as it is and the server's message goes to the
            // caller.
            const bool credited = rewardStatusOf(reply);
            // A purchase left unfinished for the order has served: the order is credited.
            if (credited) QVPaymentManager::sharedInstance()->finishPaidTransactions(paymentOwnerOf(orderNo));
            request.completionHandlerWithMsg(reply.value("msg", fnd::Json()), credited);
        },
        coinServiceBase() + "/api/alipay/checksign", fields);
}

// Takes any JSON value as the message: what is not a text counts as empty. A null message gives
// `kServerDataMessage` on failure and "" on success.
void QVPaymentRequest::completionHandlerWithMsg(const fnd::Json& message, bool status) {
    std::string text = message.is_string() ? message.get<std::string>() : std::string();
    if (!status && text.empty()) text = kServerDataMessage;
    // The member is emptied before the call, so that the caller can start another run from inside
    // its callback without being refused as busy. A moved-from function has an unspecified state,
    // hence the explicit null.
    const CompletionHandler handler = std::move(paymentRequestCompletionHandler_);
    paymentRequestCompletionHandler_ = nullptr;
    if (handler) handler(status, text);
    fnd::NotificationCenter::defaultCenter().post(kFinishedNotification);
}

// Sets the order's entry to "", which would also replace a receipt already stored under that
// number; here it is called only for an order just made.
void QVPaymentRequest::saveWithOrderNo(const std::string& orderNo) {
    if (orderNo.empty()) return;
    fnd::Json products = paymentProducts();
    products[orderNo] = "";
    setPaymentProducts(products);
}

bool QVPaymentRequest::saveWithReceipt(const std::string& receipt, const std::string& key) {
    if (receipt.empty() || key.empty()) return false;
    // The whole dictionary is read, changed and written back, so the other orders are kept.
    fnd::Json products = paymentProducts();
    products[key] = receipt;
    return setPaymentProducts(products);
}

bool QVPaymentRequest::isReceiptValidForOrderNo(const std::string& orderNo) const {
    const fnd::Json products = paymentProducts();
    const auto entry = products.find(orderNo);
    return entry != products.end() && entry->is_string() && !entry->get<std::string>().empty();
}

fnd::Json QVPaymentRequest::paymentProducts() const {
    // With nothing stored yet the result is an empty object, so lookups and insertions work on the
    // first run too.
    return fnd::UserDefaults::standard().dictionaryForKey(kPaymentProductsKey).value_or(fnd::Json::object());
}

bool QVPaymentRequest::setPaymentProducts(const fnd::Json& products) {
    auto& defaults = fnd::UserDefaults::standard();
    // Written at once: a receipt is proof of a payment.
    return defaults.setObject(products, kPaymentProductsKey) && defaults.synchronize();
}
