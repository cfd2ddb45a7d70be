#pragma once

#include "core/BaseObject.h"

#include <string>

// A match item of the headline family (same fields as the hot items, no show flag or picture).
class MatchInfo : public BaseObject {
public:
    std::string infoColor;
    std::string infoCreatTime;
    std::string infoFilename;
    std::string infoLabel;
    std::string infoPinglun;
    std::string infoPorder;
    std::string infoPostion;
    std::string infoShortTitle;
    std::string infoTitle;
    std::string infoType;
    std::string infoUpdateTime;
    std::string infoURL;

    void initContentWithDic(const fnd::Json& dic) override;
};
