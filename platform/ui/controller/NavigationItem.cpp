/*
 * Holds the parts of a navigation item that are not inline: the process-wide replacement for the
 * back item and the objects stored per key.
 */
#include "platform/ui/controller/NavigationItem.h"

namespace ui {

namespace {

// One static shared by every item; null means each item answers with its own backItem_.
NavigationItem::BackBarButtonItemOperation& exchangedBackOperation() {
    static NavigationItem::BackBarButtonItemOperation operation = nullptr;
    return operation;
}

}  // namespace

std::shared_ptr<BarButtonItem> NavigationItem::backBarButtonItem() {
    if (const auto operation = exchangedBackOperation()) return operation(*this);
    return backItem_;
}

void NavigationItem::exchangeBackBarButtonItem(BackBarButtonItemOperation operation) {
    exchangedBackOperation() = operation;
}

std::shared_ptr<void> NavigationItem::associatedObject(const void* key) const {
    const auto found = associated_.find(key);
    return found == associated_.end() ? nullptr : found->second;
}

void NavigationItem::setAssociatedObject(const void* key, std::shared_ptr<void> value) {
    // Null removes the key, so no empty entries stay in the map.
    if (value) {
        associated_[key] = std::move(value);
    } else {
        associated_.erase(key);
    }
}

}  // namespace ui
