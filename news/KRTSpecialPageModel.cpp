#include "news/KRTSpecialPageModel.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

namespace {

std::string topicText(const fnd::Json& dic, const char* key) {
    const auto it = dic.find(key);
    return it == dic.end() ? std::string() : stripNullWithString(*it);
}

}  // namespace

KRTSpecialPageModel KRTSpecialPageModel::fromJson(const fnd::Json& dic) {
    KRTSpecialPageModel model;
    if (!dic.is_object()) return model;
    model.sid = topicText(dic, "id");
    model.topic_title = topicText(dic, "topic_title");
    model.title = topicText(dic, "title");
    model.image = topicText(dic, "image");
    model.thumbnail = topicText(dic, "thumbnail");
    model.label = topicText(dic, "label");
    model.type = topicText(dic, "type");
    model.desc = topicText(dic, "description");
    model.createtime = topicText(dic, "createtime");
    const auto list = dic.find("list");
    if (list == dic.end() || !list->is_array()) return model;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        model.list.push_back({topicText(item, "title"), topicText(item, "url"), topicText(item, "thumbnail"),
                              topicText(item, "model"), topicText(item, "pinglun"), topicText(item, "createtime")});
    }
    return model;
}
