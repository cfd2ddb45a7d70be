#pragma once

#include "net/QVAPIHelper.h"

#include <string>

// The top-up requests on the promise client, to the coin service's domain, answered with the
// decoded JSON. The top-up itself runs on the block request layer (QVPaymentRequest); the order
// history reads its pages and details here.
struct QVAPIHelperTopUp {
    // "/api/user/rechargelists": the packages and the user's balance.
    static fnd::Promise<fnd::Json> fetchUserRechargeLists(QVAPIHelper& helper);
    // "/api/order/add": a new order for the package.
    static fnd::Promise<fnd::Json> fetchTopUpOrderAddWithUserId(QVAPIHelper& helper, const std::string& userId,
                                                               const std::string& sum, const std::string& productId);
    // "/api/alipay/checksign": the receipt of the order, for checking.
    static fnd::Promise<fnd::Json> fetchTopUpOrderPayChecksignWithOrderNo(QVAPIHelper& helper, const std::string& orderNo,
                                                                         const std::string& receipt);
    // "/api/order/lists" and "/api/order/downmores": the user's orders, first and next pages.
    static fnd::Promise<fnd::Json> fetchTopUpOrderLists(QVAPIHelper& helper);
    static fnd::Promise<fnd::Json> fetchTopUpOrderDownMoresWithLastId(QVAPIHelper& helper, const std::string& lastId);
    // "/api/order/detail": one order.
    static fnd::Promise<fnd::Json> fetchTopUpOrderDetailWithOrderNo(QVAPIHelper& helper, const std::string& orderNo);
};
