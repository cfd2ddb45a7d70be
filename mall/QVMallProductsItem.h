#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <optional>
#include <string>

// One product, coupon or topic banner of the mall server, read by the JSON-to-model mapper
// (`itemId` from "id"). `type` is "product", "tuan" (a coupon) or "topic"; `mode` "ad" makes
// the home list's banner row that leads to group buying. The three flags are also set by the
// pages after mapping: `isTicket` (the list shows coupon rows), `explicitlyTicket` (a coupon row
// whatever the type) and `isSearch` (a search result).
struct QVMallProductsItem {
    std::string itemId;
    std::string title;
    std::string type;
    std::string mode;
    std::string pict_url;
    std::string m_price;
    std::string old_price;
    std::string sale_num;
    std::string coupon_con;
    std::string corner_con;
    std::string corner_color;
    std::string mall_icon;
    std::string icon_text;
    std::string icon_url;
    std::string open_iid;
    std::string mall_type;
    std::string product_url;
    std::string coupon_url;
    std::string ab_url;
    std::string open_type;
    std::string topic_id;
    std::string filename;
    std::string product_id;
    std::string mall_name;
    std::string content;
    bool isTicket = false;
    bool explicitlyTicket = false;
    bool isSearch = false;

    static const fnd::ModelMap<QVMallProductsItem>& map();
    // None unless `dictionary` is an object.
    static std::optional<QVMallProductsItem> modelWithDictionary(const fnd::Json& dictionary) {
        return fnd::modelFromJson<QVMallProductsItem>(dictionary);
    }
    // An empty item for anything but an object.
    static QVMallProductsItem fromJson(const fnd::Json& dictionary) {
        return modelWithDictionary(dictionary).value_or(QVMallProductsItem{});
    }
};
