#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

struct QVMallProductsItem;

// What one product row shows and opens, worked out once from an item: the price as styled text
// (its colour fixed by the theme of that moment), whether it is a coupon row, and the count text
// with its mark (a search result's `icon_text` and `icon_url`, else the sold count).
struct QVCommodityModel {
    std::string coverURL;
    std::string commonityName;
    gfx::AttributedString priceAttStirng;
    std::string sourceTypeImg;
    std::string peoples;
    std::string logoURL;
    std::string coupon_con;
    bool isTicket = false;
    bool isSearch = false;
    std::string itemID;
    std::string mode;
    std::string product_url;
    std::string coupon_url;
    std::string open_iid;
    std::string ab_url;
    std::string open_type;
    std::string type;
    std::string topic_id;
    std::string mall_type;
    std::string corner_con;
    std::string corner_color;

    static QVCommodityModel modelWithMallProductsItem(const QVMallProductsItem& item);
    // The mall's price colour: the system red by day, "#853d40" in the night theme.
    static gfx::Color priceColor();
};
