#pragma once

#include "core/BaseObject.h"

#include <string>

// One channel of an item's content: its name and address (null-safe texts).
class QVChannelItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string infoName;
    std::string infoURL;
};
