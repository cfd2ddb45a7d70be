/*
 * Turns a parsed order into the texts, picture and done flag that a history row shows, picking the
 * picture by the order's state code.
 */
#include "coins/QVTopUpListModel.h"

#include "coins/QVTopUpOrders.h"
#include "platform/graphics/ImageLibrary.h"

std::string topUpStatusImageName(const std::string& status) {
    if (status == "1") return "icon_issue";
    if (status == "2") return "icon_wait";
    if (status == "3") return "icon_correct";
    return "";
}

gfx::Image topUpStatusImage(const std::string& status) {
    const std::string name = topUpStatusImageName(status);
    return name.empty() ? gfx::Image() : gfx::ImageLibrary::shared().imageNamed(name);
}

QVTopUpListModel QVTopUpListModel::modelWithOrderList(const QVTopUpOrderList& order) {
    // The values follow the struct's declaration order; swapping two of the six strings would
    // still compile.
    return {order.date,       order.time, order.sum, order.order_no, order.status_cn, order.product_no,
            topUpStatusImage(order.status), order.status == "3"};
}
