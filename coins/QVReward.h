#pragma once

#include <string>
#include <vector>

namespace fnd {
template <class Model>
class ModelMap;
}  // namespace fnd

// One tip of the user's tipping history, as the list and the detail replies send it.
struct QVReward {
    std::string record_id;
    std::string sum;
    std::string date;
    std::string anchor_name;
    std::string anchor_name_word;
    std::string match_info;
    std::string match_info_word;
    std::string add_time;
    std::string add_time_word;
    std::string username;
    std::string user_id;
    static const fnd::ModelMap<QVReward>& map();
};

// One page of the history: its tips and the cursor of the next page.
struct QVRewardList {
    std::vector<QVReward> list;
    std::string last_id;
    std::string anchor_name_word;
    static const fnd::ModelMap<QVRewardList>& map();
};
