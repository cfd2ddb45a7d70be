/*
 * Binds a label's text colour to theme keys; creation, nib loading and the return to unread all go
 * through fitDisplayMode.
 */
#include "ui/QVLabel.h"

#include "platform/ui/theme/ThemeBindings.h"

void QVLabel::initWithFrame(const gfx::Rect& frame) {
    ui::Label::initWithFrame(frame);
    fitDisplayMode();
}

void QVLabel::awakeFromNib() { fitDisplayMode(); }

void QVLabel::fitDisplayMode() {
    setBackgroundColor(gfx::Color::clear());
    setDayTimeTextColor(0);
}

void QVLabel::setDayTimeTextColor(std::uint64_t value) {
    dayTimeTextColor_ = value;
    const auto self = sharedAs<QVLabel>();
    if (!self) return;
    if (value == 0) ui::bindTextColor(self, "TEXT");
    else if (value == 1) ui::bindTextColor(self, "WHITE_TEXT");
}

void QVLabel::setIsRead(bool isRead) {
    // Returning to unread also resets dayTimeTextColor_ to 0, so a label set to 1 comes back as
    // "TEXT".
    if (!isRead) {
        fitDisplayMode();
        return;
    }
    if (const auto self = sharedAs<QVLabel>()) ui::bindTextColor(self, "IS_READ");
}
