#pragma once

#include "coins/QVRewardListModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class QVLabel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A row of the tipping history: the tip mark, "打赏了主播：" with the commentator over the date,
// and the coins at the right beside the coin picture.
class QVRewardListViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellId";

    std::string className() const override { return "QVRewardListViewCell"; }
    void setRewardListModel(const QVRewardListModel& model);
    const QVRewardListModel& rewardListModel() const { return rewardListModel_; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<QVLabel> rewardTitleLabel;
    std::shared_ptr<QVLabel> rewardDateLabel;
    std::shared_ptr<QVLabel> rewardSumLabel;
    std::shared_ptr<ui::ImageView> rewardCoinImageView;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVRewardListViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVRewardListModel rewardListModel_;
};
