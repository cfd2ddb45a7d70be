/*
 * Holds the edit menu's state and announces each change made through setMenuVisible, with one
 * notification before it and one after. A title is looked up as an index, the index picks a
 * handler, and the handler runs once the menu is hidden. A request to show has no effect without
 * items and a live target view.
 */
#include "platform/ui/alert/MenuController.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/core/View.h"

namespace ui {

MenuController& MenuController::sharedMenuController() {
    static MenuController menu;
    return menu;
}

void MenuController::setMenuItems(std::vector<MenuItem> items) {
    items_ = std::move(items);
    if (items_.empty() && visible_) setMenuVisible(false, false);
}

void MenuController::setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view) {
    targetRect_ = rect;
    targetView_ = view;
}

// Two items give a width of 120. A target whose top is at 30 has no room above (30 - 36 is
// negative), so the menu goes to its bottom edge.
gfx::Rect MenuController::menuFrame() const {
    auto view = targetView();
    if (!visible_ || !view) return {};
    const gfx::Rect target = view->convertRectToView(targetRect_, nullptr);
    const double width = 60.0 * static_cast<double>(items_.size());
    const double height = 36;
    const double y = target.minY() - height >= 0 ? target.minY() - height : target.maxY();
    return {target.midX() - width / 2, y, width, height};
}

void MenuController::setMenuVisible(bool visible, bool /*animated*/) {
    if (visible == visible_) return;
    if (visible && (items_.empty() || !targetView())) return;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Observers of this first notification still read the old isMenuVisible(), those of the second
    // the new one.
    center.post(visible ? kMenuControllerWillShowMenuNotification : kMenuControllerWillHideMenuNotification, this);
    visible_ = visible;
    center.post(visible ? kMenuControllerDidShowMenuNotification : kMenuControllerDidHideMenuNotification, this);
}

bool MenuController::tapItemAtIndex(std::size_t index) {
    if (!visible_ || index >= items_.size()) return false;
    // Copied because an observer of the hiding may replace the items before the handler runs.
    auto handler = items_[index].handler;
    setMenuVisible(false, true);
    if (handler) handler();
    return true;
}

bool MenuController::tapItemWithTitle(const std::string& title) {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].title == title) return tapItemAtIndex(i);
    return false;
}

// Clears the flag directly, so a showing menu goes without hide notifications.
void MenuController::resetForTesting() {
    items_.clear();
    targetRect_ = {};
    targetView_.reset();
    arrow_ = MenuControllerArrowDirection::Default;
    visible_ = false;
}

}  // namespace ui
