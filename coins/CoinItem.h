#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <string>

// One coin task of the my-coins page: its key, title, whether its reward is still to be claimed
// ("未领") and can be claimed now ("enable"), its progress and the coins it gives.
class CoinItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemName;
    std::string itemTitle;
    bool itemStatus = false;
    bool itemEnable = false;
    float itemNumber = 0;
    float itemCompleted = 0;
    std::int32_t itemGold = 0;
};
