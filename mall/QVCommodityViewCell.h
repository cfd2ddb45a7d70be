#pragma once

#include "mall/QVCommodityModel.h"
#include "ui/QVTableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class QVLabel;

// The product row of every mall list (120 points): the square picture, the name, the price,
// the source icon, the sold count or search mark, a corner badge and, on coupon rows, the
// ticket mark with the coupon text. Every fill sets or clears each view, so a reused row never
// shows the previous row's pictures, ticket, badge or mark. The night pictures and the ticket
// text's colour are chosen when the row is made.
class QVCommodityViewCell : public QVTableViewCell {
public:
    static constexpr const char* kPlaceholderImage = "placehold1";

    std::string className() const override { return "QVCommodityViewCell"; }
    static double cellHeight() { return 120; }

    const QVCommodityModel& commodityModel() const { return commodityModel_; }
    void setCommodityModel(const QVCommodityModel& model);

    const std::shared_ptr<ui::ImageView>& coverImageView();
    const std::shared_ptr<QVLabel>& commodityNameLabel();
    const std::shared_ptr<ui::Label>& priceLabel();
    const std::shared_ptr<ui::ImageView>& sourceTypeImageView();
    const std::shared_ptr<ui::Label>& peoplesLabel();
    const std::shared_ptr<ui::ImageView>& tagImageView();
    const std::shared_ptr<ui::Label>& cornerLabel();
    const std::shared_ptr<ui::ImageView>& cornerLabelImageView();
    const std::shared_ptr<ui::ImageView>& iconTicketImgView();
    const std::shared_ptr<ui::Label>& ticketLabel();
    const std::shared_ptr<ui::ImageView>& ticketContentImageView();

    void layoutSubviews() override;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVCommodityViewCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    void fillCorner();
    QVCommodityModel commodityModel_;
    bool night_ = false;
    double ticketContentWidth_ = 0;
    std::shared_ptr<ui::ImageView> coverImageView_;
    std::shared_ptr<QVLabel> commodityNameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> sourceTypeImageView_;
    std::shared_ptr<ui::Label> peoplesLabel_;
    std::shared_ptr<ui::ImageView> tagImageView_;
    std::shared_ptr<ui::Label> cornerLabel_;
    std::shared_ptr<ui::ImageView> cornerLabelImageView_;
    std::shared_ptr<ui::ImageView> iconTicketImgView_;
    std::shared_ptr<ui::Label> ticketLabel_;
    std::shared_ptr<ui::ImageView> ticketContentImageView_;
};
