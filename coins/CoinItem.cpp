/*
 * Fills a coin task from a JSON dictionary, reading each value as text before making it a flag or
 * a number; anything but a dictionary leaves the fields at their defaults.
 */
#include "coins/CoinItem.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/TextValue.h"

void CoinItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const auto text = [&dic](const char* key) { return stripNullWithString(dic.value(key, fnd::Json())); };
    itemName = text("name");
    itemTitle = text("title");
    itemStatus = text("status") == "未领";
    itemEnable = text("enable") == "enable";
    itemNumber = fnd::textFloatValue(text("number"));
    itemCompleted = fnd::textFloatValue(text("completed"));
    itemGold = fnd::textIntValue(text("gold"));
}
