/*
 * Fills a channel's name and address from a JSON object; for any other JSON value both fields keep
 * their contents.
 */
#include "match/QVChannelItem.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

void QVChannelItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = stripNullWithString(dic.value("name", fnd::Json()));
    infoURL = stripNullWithString(dic.value("url", fnd::Json()));
}
