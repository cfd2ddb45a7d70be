/*
 * Turns a tip record into its history row's values, carrying record_id over as modelId so that a
 * tap can later open that tip's detail.
 */
#include "coins/QVRewardListModel.h"

#include "coins/QVReward.h"

gfx::AttributedString captionWithBlueName(const std::string& caption, const std::string& name) {
    gfx::AttributedString text(caption);
    gfx::TextAttributes blue;
    blue.color = gfx::Color::rgb255(103, 178, 250);
    text.append(name, blue);
    return text;
}

QVRewardListModel QVRewardListModel::modelWithQVReward(const QVReward& reward) {
    return {captionWithBlueName("打赏了主播：", reward.anchor_name), reward.date, reward.sum, reward.record_id};
}
