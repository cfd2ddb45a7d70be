#pragma once

#include <string>
#include <vector>

namespace fnd {
template <class Model>
class ModelMap;
}  // namespace fnd

// One coin package of the top-up centre.
struct QVGoldCoinItem {
    std::string status;
    std::string add_time;
    std::string update_time;
    std::string gid;
    std::string price;
    std::string price_cn;
    std::string name;
    long long sum = 0;
    std::string product_no;
    std::string product_id;
    static const fnd::ModelMap<QVGoldCoinItem>& map();
};

// The top-up centre's price list: who pays, the balance, the packages and the texts around them.
struct QVTopUpGoldCoinModel {
    std::string username;
    long long remain_sum = 0;
    std::string user_id;
    long long rate = 0;
    std::vector<QVGoldCoinItem> recharge_list;
    std::string remain_sum_cn;
    std::string price_word;
    std::string warn;
    std::string username_word;
    std::string remain_sum_word;
    static const fnd::ModelMap<QVTopUpGoldCoinModel>& map();
};
