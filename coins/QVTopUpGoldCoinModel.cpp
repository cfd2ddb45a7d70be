/*
 * Ties the JSON keys of the price list and its packages to struct members, one table per type. A
 * member without an entry here is not part of the mapping.
 */
#include "coins/QVTopUpGoldCoinModel.h"

#include "platform/foundation/json/ModelMap.h"

const fnd::ModelMap<QVGoldCoinItem>& QVGoldCoinItem::map() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; C++ makes this initialisation thread-safe. Keys equal member names except "id",
    // which goes to gid.
    static const fnd::ModelMap<QVGoldCoinItem> map{
        fnd::field("status", &QVGoldCoinItem::status),         fnd::field("add_time", &QVGoldCoinItem::add_time),
        fnd::field("update_time", &QVGoldCoinItem::update_time), fnd::field("id", &QVGoldCoinItem::gid),
        fnd::field("price", &QVGoldCoinItem::price),           fnd::field("price_cn", &QVGoldCoinItem::price_cn),
        fnd::field("name", &QVGoldCoinItem::name),             fnd::field("sum", &QVGoldCoinItem::sum),
        fnd::field("product_no", &QVGoldCoinItem::product_no), fnd::field("product_id", &QVGoldCoinItem::product_id),
    };
    return map;
}

const fnd::ModelMap<QVTopUpGoldCoinModel>& QVTopUpGoldCoinModel::map() {
    // All ten keys equal their member names. recharge_list holds QVGoldCoinItem values, so a new
    // package key belongs in that type's map.
    static const fnd::ModelMap<QVTopUpGoldCoinModel> map{
        fnd::field("username", &QVTopUpGoldCoinModel::username),
        fnd::field("remain_sum", &QVTopUpGoldCoinModel::remain_sum),
        fnd::field("user_id", &QVTopUpGoldCoinModel::user_id),
        fnd::field("rate", &QVTopUpGoldCoinModel::rate),
        fnd::field("recharge_list", &QVTopUpGoldCoinModel::recharge_list),
        fnd::field("remain_sum_cn", &QVTopUpGoldCoinModel::remain_sum_cn),
        fnd::field("price_word", &QVTopUpGoldCoinModel::price_word),
        fnd::field("warn", &QVTopUpGoldCoinModel::warn),
        fnd::field("username_word", &QVTopUpGoldCoinModel::username_word),
        fnd::field("remain_sum_word", &QVTopUpGoldCoinModel::remain_sum_word),
    };
    return map;
}
