/*
 * Builds both faces of the row when the cell is made, a text label and a full-width slider on top
 * of it, so a reused cell only has to show or hide the slider.
 */
#include "app/SingleChechCell.h"

#include "platform/ui/controls/Slider.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

void SingleChechCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    const double width = bounds().size.width;
    // For a width of 320 the label is 270 wide and runs from 40 to 310, leaving 10 free on the
    // right.
    cellName = QVLabel::create(gfx::Rect{40, 0, width - 50, 44});
    cellName->setBackgroundColor(gfx::Color::clear());
    cellName->setTextAlignment(gfx::TextAlignment::Left);
    cellName->setFont(gfx::Font::systemFont(20));
    addSubview(cellName);

    cellSlider = ui::Slider::create(gfx::Rect{0, 0, width, 44});
    ui::bindBackgroundColor(cellSlider, "TABLEBG");
    cellSlider->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    cellSlider->setMinimumValue(0);
    cellSlider->setMaximumValue(kSliderMaximum);
    cellSlider->setHidden(true);
    // Added after the label, so it covers the text once it is shown.
    addSubview(cellSlider);

    ui::bindBackgroundColor(sharedAs<SingleChechCell>(), "POST");
    contentView()->setBackgroundColor(gfx::Color::clear());
    // Fixed when the cell is made.
    const bool night = ui::ThemeManager::sharedManager().currentTheme() == ui::kThemeNight;
    setSelectionStyle(night ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Default);
}
