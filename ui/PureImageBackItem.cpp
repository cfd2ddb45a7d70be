#include "ui/PureImageBackItem.h"

#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"

std::shared_ptr<ui::BarButtonItem> arrowBackButton_backBarButtonItem(ui::NavigationItem& item) {
    if (const auto& own = item.backBarButtonItem()) return own;
    // The substitute is kept by the item itself, so it lives as long as the item and the bar
    // of the screen above shows it.
    auto substitute = ui::BarButtonItem::withTitle("    ", ui::BarButtonItemStyle::Plain);
    item.setBackBarButtonItem(substitute);
    return substitute;
}
