/*
 * Turns a tip into its detail model: the sum gets a minus, so "20" reads "-20", and the caption
 * joins the anchor's word and name.
 */
#include "coins/QVRewardDetailModel.h"

#include "coins/QVReward.h"
#include "coins/QVRewardListModel.h"
#include "platform/foundation/format/StringWithFormat.h"

QVRewardDetailModel QVRewardDetailModel::modelWithRewardModel(const QVReward& reward) {
    return {fnd::stringWithFormat("-%@", reward.sum), captionWithBlueName(reward.anchor_name_word, reward.anchor_name)};
}
