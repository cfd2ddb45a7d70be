#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>
#include <vector>

namespace fnd {
template <class Model>
class ModelMap;
}  // namespace fnd

// One top-up order as a page of the order history sends it. Every field is text (a missing or
// null value empty, a number its decimal text).
struct QVTopUpOrderList {
    std::string order_no;
    std::string status;  // "1" unpaid, "2" being paid, "3" done
    std::string status_cn;
    std::string date;
    std::string time;
    std::string sum;
    std::string product_no;  // the store product the order buys
    static const fnd::ModelMap<QVTopUpOrderList>& map();
};

// One page of the order history and the cursor of the next.
struct QVTopUpOrders {
    std::string last_id;
    std::vector<QVTopUpOrderList> list;
    static const fnd::ModelMap<QVTopUpOrders>& map();
};

// One order in full: each "_word" field is the caption shown before the value it names
// (`sum_word` before `pay_price`).
struct QVTopUpOrderDetail : QVTopUpOrderList {
    std::string order_no_word;
    std::string trade_no;
    std::string trade_no_word;
    std::string type;
    std::string type_word;
    std::string add_time;
    std::string add_time_word;
    std::string transfer_time;
    std::string transfer_time_word;
    std::string sum_word;
    std::string pay_price;
    std::string admin_id;
    std::string remark;
    std::string update_time;
    std::string user_id;
    static const fnd::ModelMap<QVTopUpOrderDetail>& map();

private:
    // The fields it shares with a list entry, read by the list entry's table.
    void readOrderFields(const fnd::Json& object);
};
