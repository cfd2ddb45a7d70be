/*
 * Styles the header's text label once, right after the base class has set itself up.
 */
#include "ui/TableHeadV.h"

#include "platform/ui/controls/Label.h"

void TableHeadV::initWithFrame(const gfx::Rect& frame) {
    ui::TableViewHeaderFooterView::initWithFrame(frame);
    const auto label = textLabel();
    label->setTextColor(gfx::Color::rgb255(66, 106, 165));
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::systemFont(13));
}
