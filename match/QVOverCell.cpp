/*
 * Builds the row's subviews once, with fixed frames worked out from the width at creation and the
 * configured row height. The labels and icons start without content, and whoever fills the row
 * reaches them through the public fields. Nothing here lays the row out again for a later width.
 */
#include "match/QVOverCell.h"

#include "core/AppConfig.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

#include <cmath>

void QVOverCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    // The width comes from the frame as the base class leaves it, so the base call must come
    // first.
    const double width = frame().size.width;
    const double height = static_cast<double>(AppConfig::sharedManager().rowHeightOver);
    setFrame({0, 0, width, height});
    const bool tablet = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    const double iconWidth = tablet ? 50 : 35;
    // Rounding down keeps the icons on whole points: a height of 45 gives 12, not 12.5.
    const double iconTop = std::floor((height - 20) / 2);
    const double half = std::floor(width / 2);

    cellLeftIcon = ui::ImageView::create(gfx::Rect{5, iconTop, iconWidth, 20});
    cellRightIcon = ui::ImageView::create(gfx::Rect{width - 5 - iconWidth, iconTop, iconWidth, 20});
    // At width 320 with 35-point icons, half is 160 and a name gets 110: the left one spans 45 to
    // 155, the right one 165 to 275, just before the icon at 280.
    const double nameWidth = half - 10 - iconWidth - 5;
    cellLeftTitle = QVLabel::create({5 + iconWidth + 5, 0, nameWidth, height});
    cellRightTitle = QVLabel::create({half + 5, 0, nameWidth, height});
    cellRightTitle->setTextAlignment(gfx::TextAlignment::Right);
    cellLinkType = QVLabel::create({0, 0, width, 14});
    cellLinkType->setNumberOfLines(1);
    cellLinkType->setTextAlignment(gfx::TextAlignment::Center);
    cellLinkType->setFont(AppConfig::fontCustomWithSize(10));
    cellScoreInfo = QVLabel::create({0, 0, width, height});
    cellScoreInfo->setTextAlignment(gfx::TextAlignment::Center);
    cellScoreInfo->setFont(AppConfig::fontCustomWithSize(18));
    // The casts give the braced list a single element type, which the loop needs. The order is
    // also the stacking order, so the score label lies on top.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(cellLeftIcon), std::static_pointer_cast<ui::View>(cellRightIcon),
          std::static_pointer_cast<ui::View>(cellLeftTitle), std::static_pointer_cast<ui::View>(cellRightTitle),
          std::static_pointer_cast<ui::View>(cellLinkType), std::static_pointer_cast<ui::View>(cellScoreInfo)}) {
        contentView()->addSubview(view);
    }
}
