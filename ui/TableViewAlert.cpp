/*
 * Builds a message label inside a container of the table's size and installs that as the
 * background view, so the message lies behind the rows and isn't one of them.
 */
#include "ui/TableViewAlert.h"

#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"

void tableviewAlertWithText(ui::TableView& table, const std::string& text, int position) {
    using namespace ui::Autoresizing;
    const gfx::Rect bounds = table.bounds();
    auto background = ui::View::create({0, 0, bounds.size.width, bounds.size.height});
    background->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin);
    auto label = ui::Label::create();
    label->setText(text);
    // Zero means no limit on lines, so long text wraps.
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    label->setTextColor(gfx::Color::rgb255(74, 74, 74));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(AppConfig::fontBoldCustomWithSize(18));
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    if (position == 0) {
        label->setFrame({0, 0, w, 100});
        // The flexible margin is opposite the edge the label clings to: when the table grows, part
        // of the extra height goes below the label.
        label->setAutoresizingMask(FlexibleWidth | FlexibleBottomMargin);
    } else if (position == 1) {
        label->setFrame({0, 0, w, h});
        label->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin | FlexibleBottomMargin);
    } else {
        // Any position other than 0 and 1 lands here; in a table 500 high the label covers 400 to
        // 500.
        label->setFrame({0, h - 100, w, 100});
        label->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    }
    background->addSubview(label);
    table.setBackgroundView(background);
}
