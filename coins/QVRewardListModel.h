#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

struct QVReward;

// A tip as its history row shows it.
struct QVRewardListModel {
    // "打赏了主播：" in the label's colour, then the commentator in blue.
    gfx::AttributedString title;
    std::string date;
    std::string sum;
    std::string modelId;

    static QVRewardListModel modelWithQVReward(const QVReward& reward);
};

// A caption in the label's own colour directly followed by a name in the tipping pages' blue.
gfx::AttributedString captionWithBlueName(const std::string& caption, const std::string& name);
