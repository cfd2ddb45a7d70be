/*
 * Builds the row's icon and label in initWithStyle, leaving their content to be set from outside.
 */
#include "app/ImageAndTitleCell.h"

#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

void ImageAndTitleCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cellImageV = ui::ImageView::create(gfx::Rect{8, 9, 27, 27});
    cellImageV->setContentMode(ui::ContentMode::ScaleAspectFill);
    cellImageV->setClipsToBounds(true);
    contentView()->addSubview(cellImageV);
    const auto bounds = this->bounds();
    // The label starts 10 points after the icon, which ends at 8 + 27 = 35. A row 320 wide gives
    // it 320 - 45 = 275 points.
    cellTitle = QVLabel::create(gfx::Rect{45, 0, bounds.size.width - 45, bounds.size.height});
    using namespace ui::Autoresizing;
    cellTitle->setAutoresizingMask(FlexibleRightMargin | FlexibleHeight);
    cellTitle->setTextAlignment(gfx::TextAlignment::Left);
    cellTitle->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(cellTitle);
}
