#pragma once

#include "core/BaseObject.h"

#include <string>

// One item of a headline element: a news item, a video or a finished match's replay. (Least
// form: the fields the headline rows read.)
class HeadLinesInfo : public BaseObject {
public:
    std::string infoTitle;
    // "news", "video" or "over" (a finished match).
    std::string infoModel;
    std::string infoType;
    std::string infoURL;
    std::string infoLuxiang;
    std::string thumbnail;
    bool infoIsShow = true;

    void initContentWithDic(const fnd::Json& dic) override;
};
