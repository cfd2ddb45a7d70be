/*
 * Reads a topic's JSON into its header texts and its list of items; a value that is no object
 * gives an empty model, and without a "list" array the header texts are still returned.
 */
#include "news/KRTSpecialPageModel.h"

#include "news/HeadlineText.h"

KRTSpecialPageModel KRTSpecialPageModel::fromJson(const fnd::Json& dic) {
    KRTSpecialPageModel model;
    if (!dic.is_object()) return model;
    model.sid = headlineText(dic, "id");
    model.topic_title = headlineText(dic, "topic_title");
    model.title = headlineText(dic, "title");
    model.image = headlineText(dic, "image");
    model.thumbnail = headlineText(dic, "thumbnail");
    model.label = headlineText(dic, "label");
    model.type = headlineText(dic, "type");
    model.desc = headlineText(dic, "description");
    model.createtime = headlineText(dic, "createtime");
    const auto list = dic.find("list");
    if (list == dic.end() || !list->is_array()) return model;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        // The values are matched to the fields of KRTSpecialItem by position. All are strings, so
        // a changed order would still compile and fill the wrong fields.
        model.list.push_back({headlineText(item, "title"), headlineText(item, "url"), headlineText(item, "thumbnail"),
                              headlineText(item, "model"), headlineText(item, "pinglun"), headlineText(item, "createtime")});
    }
    return model;
}
