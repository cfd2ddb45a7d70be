#include "news/HeadLinesInfo.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

namespace {

std::string headLineText(const fnd::Json& dic, const char* key) {
    const auto it = dic.find(key);
    return it == dic.end() ? std::string() : stripNullWithString(*it);
}

}  // namespace

void HeadLinesInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoTitle = headLineText(dic, "title");
    infoModel = headLineText(dic, "model");
    infoType = headLineText(dic, "type");
    infoURL = headLineText(dic, "url");
    infoLuxiang = headLineText(dic, "luxiang");
    thumbnail = headLineText(dic, "thumbnail");
    if (const auto shown = dic.find("is_show"); shown != dic.end() && shown->is_boolean()) infoIsShow = shown->get<bool>();
}
