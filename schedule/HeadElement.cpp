/*
 * Fills a headline block from JSON, turning each entry of its list into a HeadLinesInfo; keys that
 * are absent leave the fields' present values alone.
 */
#include "schedule/HeadElement.h"

#include "core/StripNulls.h"
#include "news/HeadLinesInfo.h"
#include "platform/foundation/Json.h"

void HeadElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    if (const auto shown = dic.find("is_show"); shown != dic.end()) {
        // The flag may come as true/false or as a number, where anything but 0 means shown. Other
        // types, such as the text "1", give false.
        headShow = shown->is_boolean() ? shown->get<bool>() : (shown->is_number() && shown->get<double>() != 0);
    }
    if (const auto title = dic.find("title"); title != dic.end()) headTitle = stripNullWithString(*title);
    if (const auto list = dic.find("list"); list != dic.end()) headList = creatContentListWithArr(*list);
}

std::vector<std::shared_ptr<HeadLinesInfo>> HeadElement::creatContentListWithArr(const fnd::Json& array) {
    std::vector<std::shared_ptr<HeadLinesInfo>> items;
    // Anything but an array gives an empty list.
    if (!array.is_array()) return items;
    for (const auto& element : array) items.push_back(BaseObject::create<HeadLinesInfo>(element));
    return items;
}
