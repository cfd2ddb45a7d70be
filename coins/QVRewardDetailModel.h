#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

struct QVReward;

// The head of the tipping detail: the coins spent as a negative figure and whom they went to.
struct QVRewardDetailModel {
    std::string sum;
    gfx::AttributedString content;

    static QVRewardDetailModel modelWithRewardModel(const QVReward& reward);
};
