/*
 * Builds the hot block and its items from JSON. HotFocusElement reads its headings, then has
 * creatContentListWithArr make one HotFocusInfo per dictionary for the news and video lists. Each
 * item fills its own fields first, and the list builder then sets infoHotType from the address it
 * has read.
 */
#include "news/HotFocusElement.h"

#include "news/HeadlineText.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

void HotFocusInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoColor = headlineText(dic, "color");
    infoCount = headlineText(dic, "count");
    infoCreatetime = headlineText(dic, "createtime");
    infoFilename = headlineText(dic, "filename");
    // The key "lable" wins whenever it is present, even when its value is null; "label" is read
    // only without it.
    infoLabel = dic.contains("lable") ? headlineText(dic, "lable") : headlineText(dic, "label");
    infoPinglun = headlineText(dic, "pinglun");
    infoPorder = headlineText(dic, "porder");
    infoPosition = headlineText(dic, "position");
    infoShortTitle = headlineText(dic, "shortTitle");
    infoTitle = headlineText(dic, "title");
    infoType = headlineText(dic, "type");
    infoUpdateTime = headlineText(dic, "updatetime");
    infoURL = headlineText(dic, "url");
    thumbnail = headlineText(dic, "thumbnail");
    // Not taken from the dictionary: filling an item again resets an earlier setInfoIsShow(false).
    infoIsShow_ = true;
}

std::vector<std::shared_ptr<HotFocusInfo>> HotFocusElement::creatContentListWithArr(const fnd::Json& arr,
                                                                                    const std::string& type) {
    std::vector<std::shared_ptr<HotFocusInfo>> items;
    if (!arr.is_array()) return items;
    for (const auto& element : arr) {
        // Entries that are not objects are skipped, so an item's position can be lower than in the
        // source list.
        if (!element.is_object()) continue;
        auto item = BaseObject::create<HotFocusInfo>(element);
        // The address outranks the list: a "video" entry whose address holds "luxiang" becomes
        // "over" but stays in hotVideo.
        item->infoHotType = item->infoURL.find("luxiang") != std::string::npos ? "over" : type;
        items.push_back(std::move(item));
    }
    return items;
}

void HotFocusElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    hotTitle = headlineText(dic, "title");
    hotImportantTitle = headlineText(dic, "important_title");
    const auto shown = dic.find("is_show");
    // Unlike a single item, the block is hidden when the key is missing or unreadable.
    hotIsShow = shown != dic.end() && fnd::jsonAsBool(*shown).value_or(false);
    // A missing key gives null, which is not a list and so yields no items.
    hotNews = creatContentListWithArr(dic.value("news", fnd::Json()), "news");
    hotVideo = creatContentListWithArr(dic.value("video", fnd::Json()), "video");
}
