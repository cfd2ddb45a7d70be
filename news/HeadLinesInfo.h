#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <string>

// One item of the home schedule's headline rows: a news item, a video or a finished match.
class HeadLinesInfo : public BaseObject {
public:
    // "news", "video" or another kind.
    std::string infoModel;
    std::int64_t infoOrder = 0;
    std::string infoPinglun;
    std::string infoTitle;
    // The item's labels.
    std::string infoType;
    std::string infoURL;
    std::string infoID;
    // Path of the replay page ("luxiang_url").
    std::string infoLuxiang;
    std::string infoPorder;
    std::string thumbnail;
    bool infoIsShow = true;

    void initContentWithDic(const fnd::Json& dic) override;
};
