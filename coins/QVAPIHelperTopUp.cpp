/*
 * Turns each top-up call into one HTTP request to the coin service and a promise of its parsed
 * JSON. The methods only choose the verb, path and fields; send() adds the service's base address
 * and passes the request to the parser, so a change there reaches all of them. GET fields travel
 * in the query and the POST's in the body, and the part a call does not use is null.
 */
#include "coins/QVAPIHelperTopUp.h"

#include "coins/QVPaymentRequest.h"
#include "platform/foundation/Json.h"

namespace {

fnd::Promise<fnd::Json> send(QVAPIHelper& helper, const char* verb, const char* path, const fnd::Json& query,
                             const fnd::Json& body) {
    // The null before the query stands for the headers: these calls add none of their own.
    const auto request = helper.requestWithVerb(verb, QVPaymentRequest::coinServiceBase(), path, nullptr, query, body);
    return helper.jsonParser().deserializePromise(request);
}

}  // namespace

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchUserRechargeLists(QVAPIHelper& helper) {
    return send(helper, "GET", "/api/user/rechargelists", nullptr, nullptr);
}

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchTopUpOrderAddWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                                      const std::string& sum, const std::string& productId) {
    return send(helper, "GET", "/api/order/add", {{"user_id", userId}, {"sum", sum}, {"type", "2"}, {"product_id", productId}},
                nullptr);
}

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchTopUpOrderPayChecksignWithOrderNo(QVAPIHelper& helper,
                                                                                const std::string& orderNo,
                                                                                const std::string& receipt) {
    // The receipt is sent as the field "sign", in the body and not in the query.
    return send(helper, "POST", "/api/alipay/checksign", nullptr, {{"order_no", orderNo}, {"sign", receipt}});
}

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchTopUpOrderLists(QVAPIHelper& helper) {
    return send(helper, "GET", "/api/order/lists", nullptr, nullptr);
}

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchTopUpOrderDownMoresWithLastId(QVAPIHelper& helper, const std::string& lastId) {
    return send(helper, "GET", "/api/order/downmores", {{"last_id", lastId}}, nullptr);
}

fnd::Promise<fnd::Json> QVAPIHelperTopUp::fetchTopUpOrderDetailWithOrderNo(QVAPIHelper& helper, const std::string& orderNo) {
    return send(helper, "GET", "/api/order/detail", {{"order_no", orderNo}}, nullptr);
}
