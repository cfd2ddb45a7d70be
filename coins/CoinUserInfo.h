#pragma once

#include "core/BaseObject.h"

#include <string>

// The user line of the guess view: name, coins and avatar; signed in when the name is not empty.
class CoinUserInfo : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string infoName;
    std::string infoGold;
    std::string infoIcon;
    bool infoIsLogin = false;
};
