/*
 * Pairs each member of the two tipping structs with its JSON key, which equals the member's name,
 * so that a reply can be read into them; a renamed member must therefore keep its old key here.
 */
#include "coins/QVRewardModel.h"

#include "platform/foundation/json/ModelMap.h"

const fnd::ModelMap<QVRewardObject>& QVRewardObject::map() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const fnd::ModelMap<QVRewardObject> map{
        fnd::field("sum", &QVRewardObject::sum),
        fnd::field("name", &QVRewardObject::name),
        fnd::field("status", &QVRewardObject::status),
        fnd::field("add_time", &QVRewardObject::add_time),
        fnd::field("update_time", &QVRewardObject::update_time),
        fnd::field("product_id", &QVRewardObject::product_id),
    };
    return map;
}

const fnd::ModelMap<QVRewardModel>& QVRewardModel::map() {
    static const fnd::ModelMap<QVRewardModel> map{
        fnd::field("user_id", &QVRewardModel::user_id),
        fnd::field("username", &QVRewardModel::username),
        fnd::field("remain_sum", &QVRewardModel::remain_sum),
        fnd::field("remain_sum_word", &QVRewardModel::remain_sum_word),
        fnd::field("remain_sum_cn", &QVRewardModel::remain_sum_cn),
        fnd::field("reward_list", &QVRewardModel::reward_list),
        fnd::field("custom", &QVRewardModel::custom),
    };
    return map;
}
