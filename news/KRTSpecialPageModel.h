#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>
#include <vector>

// One item of a special topic: a news item, a match page, a video or a web page ("model").
struct KRTSpecialItem {
    std::string title;
    std::string url;
    std::string thumbnail;
    std::string model;
    std::string pinglun;
    std::string createtime;
};

// A special topic's file: its titles, pictures, labels and items.
struct KRTSpecialPageModel {
    std::string sid;
    std::string topic_title;
    std::string title;
    std::string image;
    std::string thumbnail;
    std::string label;
    std::string type;
    std::string desc;
    std::string createtime;
    std::vector<KRTSpecialItem> list;

    static KRTSpecialPageModel fromJson(const fnd::Json& dic);
};
