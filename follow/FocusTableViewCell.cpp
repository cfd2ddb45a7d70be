/*
 * Builds a chooser row from two controls that take no touches, so a tap reaches the row itself and
 * the table's selection handler. initWithStyle creates both once and ties the title colour and the
 * background to the theme; layoutSubviews then corrects the title rectangle whenever the cell is
 * laid out at another size. The controller fills in the title and the tick state.
 */
#include "follow/FocusTableViewCell.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BtnCustom.h"

namespace focus_cells {

gfx::Color focusNameColorForTheme(const std::string& theme) {
    if (theme == ui::kThemeNight) return gfx::Color::fromHex(0x999999);
    return gfx::Color::rgb255(58, 58, 58);
}

}  // namespace focus_cells

void FocusTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    using namespace ui::Autoresizing;
    const gfx::Rect bounds = this->bounds();

    cellName = BtnCustom::create(bounds);
    cellName->setUserInteractionEnabled(false);
    cellName->setBackgroundColor(gfx::Color::clear());
    cellName->titleLabel()->setFont(AppConfig::fontCustomWithSize(15));
    ui::bindTitleColor(
        cellName, [](const std::string& theme) -> std::optional<gfx::Color> {
            return focus_cells::focusNameColorForTheme(theme);
        },
        ui::ControlStates::Normal);
    // Worked for a width of 320: the title runs from 40 to 260, clear of the tick, which starts at
    // 320 - 35 = 285 and ends at 301.
    cellName->setRectTitle({40, 0, bounds.size.width - 100, bounds.size.height});
    cellName->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    cellName->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin | FlexibleBottomMargin);
    contentView()->addSubview(cellName);

    cellFocus = ui::Button::create(gfx::Rect{bounds.size.width - kFocusRightInset,
                                             (bounds.size.height - kFocusSide) / 2, kFocusSide, kFocusSide});
    auto& images = gfx::ImageLibrary::shared();
    cellFocus->setImage(images.imageNamed("cellFocus_gray.png"), ui::ControlStates::Normal);
    cellFocus->setImage(images.imageNamed("cellFocus_red.png"), ui::ControlStates::Selected);
    cellFocus->setBackgroundColor(gfx::Color::clear());
    cellFocus->setUserInteractionEnabled(false);
    // The flexible left margin keeps the tick's distance to the right edge, so layoutSubviews need
    // not move it.
    cellFocus->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin | FlexibleBottomMargin);
    contentView()->addSubview(cellFocus);

    ui::bindBackgroundColor(contentView(), "POST");
}

void FocusTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    // The title rectangle follows the cell's size.
    const gfx::Rect bounds = this->bounds();
    // cellName is null until initWithStyle has created it.
    if (cellName) {
        cellName->setRectTitle({40, 0, bounds.size.width - 100, bounds.size.height});
        cellName->setNeedsLayout();
    }
}
