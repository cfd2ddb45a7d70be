/*
 * Turns one mall item into the values a product row shows and opens. Most fields are copied as
 * they are; the price becomes styled text, and the coupon flag and the count text are decided from
 * the item's kind. The coupon flag has to be settled before the price, because it picks which
 * price style is built.
 */
#include "mall/QVCommodityModel.h"

#include "mall/QVMallProductsItem.h"
#include "platform/ui/theme/ThemeManager.h"

namespace {

// A coupon with a former price: the price, a light " | " and the former price struck through.
gfx::AttributedString ticketPrice(const QVMallProductsItem& item, const gfx::Color& color) {
    gfx::TextAttributes price;
    price.font = gfx::Font::systemFont(16);
    price.color = color;
    gfx::TextAttributes bar;
    bar.font = gfx::Font::systemFont(11);
    bar.color = gfx::Color::lightGray();
    gfx::TextAttributes old;
    old.font = gfx::Font::systemFont(12);
    old.color = gfx::Color::lightGray();
    old.strikethrough = true;
    old.strikethroughColor = gfx::Color::lightGray();
    gfx::AttributedString text(item.m_price, price);
    text.append(" | ", bar);
    text.append(item.old_price, old);
    return text;
}

bool isSearchKind(const std::string& type) { return type == "product" || type == "tuan"; }

}  // namespace

gfx::Color QVCommodityModel::priceColor() {
    return ui::ThemeManager::sharedManager().isNight() ? gfx::Color::fromHexString("853d40") : gfx::Color::red();
}

QVCommodityModel QVCommodityModel::modelWithMallProductsItem(const QVMallProductsItem& item) {
    QVCommodityModel model;
    model.coverURL = item.pict_url;
    model.commonityName = item.title;
    model.itemID = item.itemId;
    model.product_url = item.product_url;
    model.coupon_url = item.coupon_url;
    model.type = item.type;
    // The `&&` binds tighter than the `?:`, so a "tuan" item with `isTicket` is a coupon row and
    // any other item follows `explicitlyTicket` alone. A "product" with `isTicket` true and
    // `explicitlyTicket` false gives false.
    model.isTicket = item.isTicket && item.type == "tuan" ? true : item.explicitlyTicket;
    model.corner_color = item.corner_color;
    model.corner_con = item.corner_con;
    model.open_iid = item.open_iid;
    model.mall_type = item.mall_type;
    model.topic_id = item.topic_id;
    model.ab_url = item.ab_url;
    model.open_type = item.open_type;
    const auto color = priceColor();
    // A coupon without a former price takes the plain branch, so no bar is left hanging. With
    // "9.9" and a former "19.9" the row reads "9.9 | 19.9", the last part struck through.
    if (model.isTicket && !item.old_price.empty()) {
        model.priceAttStirng = ticketPrice(item, color);
    } else {
        gfx::TextAttributes price;
        price.color = color;
        model.priceAttStirng = gfx::AttributedString(item.m_price, price);
    }
    model.sourceTypeImg = item.mall_icon;
    model.isSearch = item.isSearch;
    // `logoURL` is filled only here; other rows keep it empty and show the sold count without a
    // mark.
    if (item.isSearch && isSearchKind(item.type)) {
        model.peoples = item.icon_text;
        model.logoURL = item.icon_url;
    } else {
        model.peoples = item.sale_num;
    }
    model.coupon_con = item.coupon_con;
    model.mode = item.mode;
    return model;
}
