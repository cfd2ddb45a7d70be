#pragma once

#include "coins/QVRewardDetailModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class QVLabel;
namespace ui {
class ImageView;
}  // namespace ui

// The head row of the tipping detail: the coin picture, the coins spent in a large bold figure
// and, along the bottom, whom they went to.
class QVRewardDetailViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellDetailName";

    std::string className() const override { return "QVRewardDetailViewCell"; }
    void setDetailModel(const QVRewardDetailModel& model);
    const QVRewardDetailModel& detailModel() const { return detailModel_; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<QVLabel> sumLabel;
    std::shared_ptr<QVLabel> contentLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVRewardDetailViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVRewardDetailModel detailModel_;
};
