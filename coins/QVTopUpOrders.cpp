/*
 * Maps the JSON of the order history onto the order structs. Each map() hands out one shared table
 * that pairs JSON keys with members. The detail's table lists its own fields and leaves the
 * inherited ones to readOrderFields, which runs as a step after the mapping.
 */
#include "coins/QVTopUpOrders.h"

#include "platform/foundation/json/ModelMap.h"

const fnd::ModelMap<QVTopUpOrderList>& QVTopUpOrderList::map() {
    // A function-local static is built on the first call, so its use does not depend on the
    // initialisation order of globals across source files.
    static const fnd::ModelMap<QVTopUpOrderList> map{
        fnd::field("order_no", &QVTopUpOrderList::order_no),
        fnd::field("status", &QVTopUpOrderList::status),
        fnd::field("status_cn", &QVTopUpOrderList::status_cn),
        fnd::field("date", &QVTopUpOrderList::date),
        fnd::field("time", &QVTopUpOrderList::time),
        fnd::field("sum", &QVTopUpOrderList::sum),
        fnd::field("product_no", &QVTopUpOrderList::product_no),
    };
    return map;
}

const fnd::ModelMap<QVTopUpOrders>& QVTopUpOrders::map() {
    static const fnd::ModelMap<QVTopUpOrders> map{
        fnd::field("last_id", &QVTopUpOrders::last_id),
        fnd::field("list", &QVTopUpOrders::list),
    };
    return map;
}

// The qualified name matters: a plain map() would be the detail's own, which hides the base's and
// does not list the shared fields.
void QVTopUpOrderDetail::readOrderFields(const fnd::Json& object) { QVTopUpOrderList::map().fill(*this, object); }

const fnd::ModelMap<QVTopUpOrderDetail>& QVTopUpOrderDetail::map() {
    using D = QVTopUpOrderDetail;
    static const fnd::ModelMap<D> map = fnd::ModelMap<D>{
        fnd::field("order_no_word", &D::order_no_word),
        fnd::field("trade_no", &D::trade_no),
        fnd::field("trade_no_word", &D::trade_no_word),
        fnd::field("type", &D::type),
        fnd::field("type_word", &D::type_word),
        fnd::field("add_time", &D::add_time),
        fnd::field("add_time_word", &D::add_time_word),
        fnd::field("transfer_time", &D::transfer_time),
        fnd::field("transfer_time_word", &D::transfer_time_word),
        fnd::field("sum_word", &D::sum_word),
        fnd::field("pay_price", &D::pay_price),
        fnd::field("admin_id", &D::admin_id),
        fnd::field("remark", &D::remark),
        fnd::field("update_time", &D::update_time),
        fnd::field("user_id", &D::user_id),
    }.afterMapping(&D::readOrderFields);
    return map;
}
