/*
 * Keeps a list row in step with the theme. Colours are bound by name in fitDisplayMode, which both
 * creation by style and loading from a nib go through, while the selection style is worked out
 * afresh by changeMode whenever the theme notification arrives.
 */
#include "ui/QVTableViewCell.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeBindings.h"

// The observer is registered under the raw this pointer, so it has to be withdrawn before that
// address stops being valid.
QVTableViewCell::~QVTableViewCell() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void QVTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, reuseIdentifier);
    fitDisplayMode();
}

void QVTableViewCell::awakeFromNib() { fitDisplayMode(); }

void QVTableViewCell::fitDisplayMode() {
    const auto self = sharedAs<QVTableViewCell>();
    if (!self) return;
    if (const auto& background = backgroundView()) ui::bindBackgroundColor(background, "BG");
    ui::bindBackgroundColor(self, "BG");
    ui::bindBackgroundColor(contentView(), "BG");
    const auto text = textLabel();
    text->setBackgroundColor(gfx::Color::clear());
    ui::bindTextColor(text, "TEXT");
    if (const auto detail = detailTextLabel()) ui::bindTextColor(detail, "TEXT");
    ui::bindTintColor(self, "TINT");

    // The block holds the cell weakly, so the registration doesn't keep a discarded row alive.
    std::weak_ptr<QVTableViewCell> weak = self;
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kThemeChangedNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (const auto cell = weak.lock()) cell->changeMode();
                                                         });
    // The notification only reports later changes, so the present theme is applied by hand.
    changeMode();
}

void QVTableViewCell::changeMode() {
    const bool night = ui::ThemeManager::sharedManager().currentTheme() == ui::kThemeNight;
    setSelectionStyle(night ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Default);
}
