#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// What the WeChat share panel shares, mapped from JSON.
struct QVShareModel {
    std::string btnTitle;
    std::string title;
    std::string content;
    std::string link;
    std::string imgUrl;

    static const fnd::ModelMap<QVShareModel>& map();
};
