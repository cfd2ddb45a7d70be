#pragma once

#include <memory>

class QVPopRewardView;
namespace ui {
class Button;
}  // namespace ui

// What the tipping panel tells its owner; every operation is optional.
class QVPopRewardViewDelegate {
public:
    enum class Op { DidClickedButtonAtIndex, DidClickedRewardButtonActionWithSelectedIndex, DidClickedRankButtonAction };

    virtual ~QVPopRewardViewDelegate() = default;
    virtual bool responds(Op) const { return false; }

    // A grid cell was tapped; the cell after the last amount has the index of the amounts' count.
    virtual void popRewardViewDidClickedButtonAtIndex(QVPopRewardView&, long /*index*/) {}
    // The tip button, with the selected amount's index.
    virtual void popRewardViewDidClickedRewardButtonActionWithSelectedIndex(QVPopRewardView&, long /*index*/) {}
    // The ranking button.
    virtual void popRewardViewDidClickedRankButtonAction(QVPopRewardView&, const std::shared_ptr<ui::Button>&) {}
};
