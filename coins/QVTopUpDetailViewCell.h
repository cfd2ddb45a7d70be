#pragma once

#include "coins/QVTopUpDetailModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

class QVLabel;
namespace ui {
class ImageView;
}  // namespace ui

// The head row of a top-up order's detail: the state's picture and text at the top, the coin
// picture with the coins in the middle and the paid amount along the bottom.
class QVTopUpDetailViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellDetailName";

    std::string className() const override { return "QVTopUpDetailViewCell"; }
    void setTopUpDetailModel(const QVTopUpDetailModel& model);
    const QVTopUpDetailModel& topUpDetailModel() const { return topUpDetailModel_; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> statusImageView;
    std::shared_ptr<QVLabel> statusLabel;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<QVLabel> sumLabel;
    std::shared_ptr<QVLabel> contentLabel;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVTopUpDetailViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVTopUpDetailModel topUpDetailModel_;
};
