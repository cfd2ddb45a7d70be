/*
 * Turns an order's detail into the head row's display values, looking the picture up from the
 * status code.
 */
#include "coins/QVTopUpDetailModel.h"

#include "coins/QVTopUpListModel.h"
#include "coins/QVTopUpOrders.h"

QVTopUpDetailModel QVTopUpDetailModel::modelWithTopUpOrderDetail(const QVTopUpOrderDetail& detail) {
    // Values follow the struct's field order; swapping the two strings would still compile.
    return {topUpStatusImage(detail.status), detail.status_cn, detail.sum,
            gfx::AttributedString(detail.sum_word + detail.pay_price)};
}
