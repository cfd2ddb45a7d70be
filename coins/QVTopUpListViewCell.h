#pragma once

#include "coins/QVTopUpListModel.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <string>

class QVLabel;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A row of the top-up order history: the date over the time, the coin picture with the coins
// beside it and the order number under them, the state's picture and text, and at the right
// edge the pay button "完成" of an order that is not done.
class QVTopUpListViewCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVTopUpListViewCell";
    using ClickPaymentBlock = std::function<void(QVTopUpListViewCell& cell, ui::Button& button)>;

    std::string className() const override { return "QVTopUpListViewCell"; }
    void setTopUpListModel(const QVTopUpListModel& model);
    const QVTopUpListModel& topUpListModel() const { return topUpListModel_; }
    void clickPaymentAction(ui::Button& button);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ImageView> coinImageView;
    std::shared_ptr<QVLabel> sumLabel;
    std::shared_ptr<QVLabel> orderNumberLabel;
    std::shared_ptr<ui::ImageView> statusImageView;
    std::shared_ptr<ui::Label> statusLabel;
    std::shared_ptr<ui::Button> paymentButton;
    ClickPaymentBlock clickPaymentBlock;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVTopUpListViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    QVTopUpListModel topUpListModel_;
};
