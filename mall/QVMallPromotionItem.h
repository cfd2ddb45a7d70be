#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// One promotion ("activity") of the mall server, read by the JSON-to-model mapper (`itemId`
// from "id"). `has_detail`: it has a native detail page; `promotion_type` "baichuan": its link
// is a page of the partner platform's trade kit.
struct QVMallPromotionItem {
    std::string itemId;
    std::string title;
    std::string adwords;
    std::string type;
    std::string image;
    std::string url;
    std::string content;
    std::string filename;
    bool has_detail = false;
    std::string promotion_type;

    static const fnd::ModelMap<QVMallPromotionItem>& map();
};
