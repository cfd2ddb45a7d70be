/*
 * Builds the row once: clear backgrounds so that what lies behind the cell shows through, a title
 * across the whole cell, and a check mark laid over it. The text and the mark's visibility are
 * left to the caller for each row.
 */
#include "ui/PopoverCell.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

void PopoverCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(gfx::Color::clear());
    if (const auto& background = backgroundView()) background->setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    const gfx::Rect cellBounds = bounds();
    cellTitle = QVLabel::create(cellBounds);
    cellTitle->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    cellTitle->setDayTimeTextColor(1);
    cellTitle->setBackgroundColor(gfx::Color::clear());
    cellTitle->setFont(AppConfig::sharedManager().fontBigSystem());
    cellTitle->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(cellTitle);

    // The left edge is 30 from the right and the mark is 25 wide, which leaves a gap of 5; in a
    // cell of 130 x 44 it sits at x = 100, y = 9.5.
    cellCheckMark = ui::ImageView::create(gfx::Rect{cellBounds.width() - kCheckMarkRightInset,
                                                    (cellBounds.height() - kCheckMarkSide) / 2, kCheckMarkSide,
                                                    kCheckMarkSide});
    // Keeps that gap when the cell is widened.
    cellCheckMark->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    cellCheckMark->setImage(gfx::ImageLibrary::shared().imageNamed("pop_live_select_icon"));
    cellCheckMark->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(cellCheckMark);
}
