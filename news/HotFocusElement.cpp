#include "news/HotFocusElement.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

namespace {

std::string hotFocusText(const fnd::Json& dic, const char* key) {
    const auto it = dic.find(key);
    return it == dic.end() ? std::string() : stripNullWithString(*it);
}

std::vector<std::shared_ptr<HotFocusInfo>> hotFocusItems(const fnd::Json& dic, const char* key, const char* hotType) {
    std::vector<std::shared_ptr<HotFocusInfo>> items;
    const auto it = dic.find(key);
    if (it == dic.end() || !it->is_array()) return items;
    for (const auto& element : *it) {
        if (!element.is_object()) continue;
        auto item = BaseObject::create<HotFocusInfo>(element);
        if (item->infoHotType.empty()) item->infoHotType = hotType;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void HotFocusInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoTitle = hotFocusText(dic, "title");
    thumbnail = hotFocusText(dic, "thumbnail");
    infoURL = hotFocusText(dic, "url");
    infoLabel = dic.contains("lable") ? hotFocusText(dic, "lable") : hotFocusText(dic, "label");
    infoType = hotFocusText(dic, "type");
    infoHotType = hotFocusText(dic, "hot_type");
}

void HotFocusElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    hotTitle = hotFocusText(dic, "title");
    hotImportantTitle = hotFocusText(dic, "important_title");
    if (const auto it = dic.find("is_show"); it != dic.end()) hotIsShow = fnd::jsonAsBool(*it).value_or(false);
    hotNews = hotFocusItems(dic, "news", "news");
    hotVideo = hotFocusItems(dic, "video", "video");
}
