/*
 * Builds the table tying JSON keys to FoundItem members once, on the first call, and returns that
 * same table afterwards.
 */
#include "app/FoundItem.h"

const fnd::ModelMap<FoundItem>& FoundItem::map() {
    static const fnd::ModelMap<FoundItem> map{
        fnd::field("name", &FoundItem::name),   fnd::field("type", &FoundItem::type),
        fnd::field("logo", &FoundItem::logo),   fnd::field("url", &FoundItem::url),
        fnd::field("web_url", &FoundItem::web_url),
    };
    return map;
}
