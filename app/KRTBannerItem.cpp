/*
 * Lists the JSON keys of an ad slot for the mapper, in a table built once on first use.
 */
#include "app/KRTBannerItem.h"

const fnd::ModelMap<KRTBannerItem>& KRTBannerItem::map() {
    static const fnd::ModelMap<KRTBannerItem> map{
        fnd::field("enable", &KRTBannerItem::enable),
        fnd::field("content", &KRTBannerItem::content),
        fnd::field("name", &KRTBannerItem::name),
        fnd::field("url", &KRTBannerItem::url),
    };
    return map;
}
