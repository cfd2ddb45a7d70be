/*
 * Builds the JSON key table once, on the first call, as a function-local static. Later calls
 * return a reference to that same table, which lives until the program ends.
 */
#include "mall/QVMallPromotionItem.h"

const fnd::ModelMap<QVMallPromotionItem>& QVMallPromotionItem::map() {
    using I = QVMallPromotionItem;
    static const fnd::ModelMap<I> map{
        fnd::field("id", &I::itemId),         fnd::field("title", &I::title),
        fnd::field("adwords", &I::adwords),   fnd::field("type", &I::type),
        fnd::field("image", &I::image),       fnd::field("url", &I::url),
        fnd::field("content", &I::content),   fnd::field("filename", &I::filename),
        fnd::field("has_detail", &I::has_detail), fnd::field("promotion_type", &I::promotion_type),
    };
    return map;
}
