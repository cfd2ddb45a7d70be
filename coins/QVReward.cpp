/*
 * Ties the keys of the tipping replies to the members of a tip and of a page of tips. Each table
 * is built on the first call and shared by later ones.
 */
#include "coins/QVReward.h"

#include "platform/foundation/json/ModelMap.h"

// A new member needs its own entry here. The key text has to match the reply's key, while the
// member pointer only says where the value goes.
const fnd::ModelMap<QVReward>& QVReward::map() {
    static const fnd::ModelMap<QVReward> map{
        fnd::field("record_id", &QVReward::record_id),
        fnd::field("sum", &QVReward::sum),
        fnd::field("date", &QVReward::date),
        fnd::field("anchor_name", &QVReward::anchor_name),
        fnd::field("anchor_name_word", &QVReward::anchor_name_word),
        fnd::field("match_info", &QVReward::match_info),
        fnd::field("match_info_word", &QVReward::match_info_word),
        fnd::field("add_time", &QVReward::add_time),
        fnd::field("add_time_word", &QVReward::add_time_word),
        fnd::field("username", &QVReward::username),
        fnd::field("user_id", &QVReward::user_id),
    };
    return map;
}

const fnd::ModelMap<QVRewardList>& QVRewardList::map() {
    // Being a function's static, the table is initialised once even with concurrent first calls,
    // and the returned reference stays valid.
    static const fnd::ModelMap<QVRewardList> map{
        fnd::field("list", &QVRewardList::list),
        fnd::field("last_id", &QVRewardList::last_id),
        fnd::field("anchor_name_word", &QVRewardList::anchor_name_word),
    };
    return map;
}
