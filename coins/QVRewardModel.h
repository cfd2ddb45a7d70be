#pragma once

#include <string>
#include <vector>

namespace fnd {
template <class Model>
class ModelMap;
}  // namespace fnd

// One amount that can be tipped.
struct QVRewardObject {
    std::string sum;
    std::string name;
    std::string status;
    std::string add_time;
    std::string update_time;
    std::string product_id;
    static const fnd::ModelMap<QVRewardObject>& map();
};

// The tipping panel's data for one match: the user, the balance texts, the amounts and the text
// of the extra cell.
struct QVRewardModel {
    std::string user_id;
    std::string username;
    std::string remain_sum;
    std::string remain_sum_word;
    std::string remain_sum_cn;
    std::vector<QVRewardObject> reward_list;
    std::string custom;
    static const fnd::ModelMap<QVRewardModel>& map();

    // The caption followed by the balance's text form.
    std::string remainString() const { return remain_sum_word + remain_sum_cn; }
};
