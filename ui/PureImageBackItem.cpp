/*
 * Swaps in a process-wide lookup for back items that tries the item's own one, then a kept
 * substitute, then creates and stores a new one.
 */
#include "ui/PureImageBackItem.h"

#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"

#include <mutex>

namespace {
// The key under which a navigation item keeps its substitute back item.
constexpr char kSubstituteBackItemKey = 0;
}  // namespace

void loadPureImageBackItem() {
    static std::once_flag once;
    std::call_once(once, [] { ui::NavigationItem::exchangeBackBarButtonItem(&arrowBackButton_backBarButtonItem); });
}

std::shared_ptr<ui::BarButtonItem> arrowBackButton_backBarButtonItem(ui::NavigationItem& item) {
    if (const auto& own = item.ownBackBarButtonItem()) return own;
    // The key's address identifies the entry, not its value. The unchecked cast relies on only bar
    // button items being stored under it.
    if (auto kept = std::static_pointer_cast<ui::BarButtonItem>(item.associatedObject(&kSubstituteBackItemKey))) {
        return kept;
    }
    auto substitute = ui::BarButtonItem::withTitle("    ", ui::BarButtonItemStyle::Plain);
    item.setAssociatedObject(&kSubstituteBackItemKey, substitute);
    return substitute;
}
