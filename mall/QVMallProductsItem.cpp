/*
 * Ties the JSON keys of a product to QVMallProductsItem for the mapper that both factories in the
 * header rely on. The map is built on the first call and shared from then on. Except for "id",
 * which fills itemId, each key is spelled like its member.
 */
#include "mall/QVMallProductsItem.h"

const fnd::ModelMap<QVMallProductsItem>& QVMallProductsItem::map() {
    using I = QVMallProductsItem;
    // The three flags at the end are mapped too, so a reply that carries them sets them before a
    // page does. A member missing from this list would keep its default, an empty string or false.
    static const fnd::ModelMap<I> map{
        fnd::field("id", &I::itemId),
        fnd::field("title", &I::title),
        fnd::field("type", &I::type),
        fnd::field("mode", &I::mode),
        fnd::field("pict_url", &I::pict_url),
        fnd::field("m_price", &I::m_price),
        fnd::field("old_price", &I::old_price),
        fnd::field("sale_num", &I::sale_num),
        fnd::field("coupon_con", &I::coupon_con),
        fnd::field("corner_con", &I::corner_con),
        fnd::field("corner_color", &I::corner_color),
        fnd::field("mall_icon", &I::mall_icon),
        fnd::field("icon_text", &I::icon_text),
        fnd::field("icon_url", &I::icon_url),
        fnd::field("open_iid", &I::open_iid),
        fnd::field("mall_type", &I::mall_type),
        fnd::field("product_url", &I::product_url),
        fnd::field("coupon_url", &I::coupon_url),
        fnd::field("ab_url", &I::ab_url),
        fnd::field("open_type", &I::open_type),
        fnd::field("topic_id", &I::topic_id),
        fnd::field("filename", &I::filename),
        fnd::field("product_id", &I::product_id),
        fnd::field("mall_name", &I::mall_name),
        fnd::field("content", &I::content),
        fnd::field("isTicket", &I::isTicket),
        fnd::field("explicitlyTicket", &I::explicitlyTicket),
        fnd::field("isSearch", &I::isSearch),
    };
    return map;
}
