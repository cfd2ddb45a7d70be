#include "news/HeadLinesInfo.h"

#include "news/HeadlineText.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

void HeadLinesInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoModel = headlineText(dic, "model");
    if (const auto order = dic.find("order"); order != dic.end()) infoOrder = fnd::jsonInteger(*order);
    infoPinglun = headlineText(dic, "pinglun");
    infoTitle = headlineText(dic, "title");
    infoType = headlineText(dic, "type");
    infoURL = headlineText(dic, "url");
    infoID = headlineText(dic, "id");
    infoLuxiang = headlineText(dic, "luxiang_url");
    infoPorder = headlineText(dic, "porder");
    thumbnail = headlineText(dic, "thumbnail");
    infoIsShow = true;
}
