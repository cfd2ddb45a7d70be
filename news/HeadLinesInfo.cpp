/*
 * Fills a headline item from one JSON dictionary, reading its text fields through headlineText so
 * that missing or null ones become empty.
 */
#include "news/HeadLinesInfo.h"

#include "news/HeadlineText.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

void HeadLinesInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    // Anything but an object leaves this class's fields as they were.
    if (!dic.is_object()) return;
    infoModel = headlineText(dic, "model");
    // Without the key infoOrder is left alone, which is 0 on a new item.
    if (const auto order = dic.find("order"); order != dic.end()) infoOrder = fnd::jsonInteger(*order);
    infoPinglun = headlineText(dic, "pinglun");
    infoTitle = headlineText(dic, "title");
    infoType = headlineText(dic, "type");
    infoURL = headlineText(dic, "url");
    infoID = headlineText(dic, "id");
    // Rows written before "luxiang_url" name the replay "luxiang".
    infoLuxiang = dic.contains("luxiang_url") ? headlineText(dic, "luxiang_url") : headlineText(dic, "luxiang");
    infoPorder = headlineText(dic, "porder");
    thumbnail = headlineText(dic, "thumbnail");
    // Shown unless the row itself says otherwise.
    const auto shown = dic.find("is_show");
    // A value that cannot be read as a boolean also counts as shown.
    infoIsShow = shown == dic.end() || fnd::jsonAsBool(*shown).value_or(true);
}
