/*
 * Creation by frame and loading from a nib both end in fitDisplayMode, which binds two theme
 * colours and installs an empty footer.
 */
#include "ui/QVTableView.h"

#include "platform/ui/theme/ThemeBindings.h"

void QVTableView::initWithFrame(const gfx::Rect& frame) {
    ui::TableView::initWithFrame(frame);
    fitDisplayMode();
}

void QVTableView::awakeFromNib() { fitDisplayMode(); }

void QVTableView::fitDisplayMode() {
    const auto self = sharedAs<QVTableView>();
    if (!self) return;
    ui::bindSeparatorColor(self, "SEPERATE");
    ui::bindBackgroundColor(self, "TABLEBG");
    setTableFooterView(ui::View::create());
}
