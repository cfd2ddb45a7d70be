#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

inline constexpr const char* kMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* kMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* kMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* kMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

// One entry of the edit menu: a title and the action it runs (named, as the platform's
// selector, so that responders can say whether they perform it).
struct MenuItem {
    std::string title;
    std::string action;
    std::function<void()> handler;
};

enum class MenuControllerArrowDirection { Default = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

// The edit menu (one for the application): custom items, a target rectangle in a view, shown
// or hidden. Showing needs at least one item and a target view; tapping an item hides the menu
// (will/did hide notifications) and then runs the item's handler. Hiding happens too when the
// items are cleared while shown. Notifications carry the controller as sender.
class MenuController {
public:
    static MenuController& sharedMenuController();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<MenuItem> items);
    void setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view);
    const gfx::Rect& targetRect() const { return targetRect_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }
    // The menu's frame in the target view's window (above the target, centred on it; 36 high,
    // 60 points per item), empty when hidden.
    gfx::Rect menuFrame() const;
    MenuControllerArrowDirection arrowDirection() const { return arrow_; }
    void setArrowDirection(MenuControllerArrowDirection direction) { arrow_ = direction; }

    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible) { setMenuVisible(visible, false); }
    void setMenuVisible(bool visible, bool animated);
    // Re-reads the items (nothing to recompute here; kept for callers).
    void update() {}

    // Driver: taps the item at `index` / with `title`; false when hidden or not found.
    bool tapItemAtIndex(std::size_t index);
    bool tapItemWithTitle(const std::string& title);

    void resetForTesting();

private:
    MenuController() = default;

    std::vector<MenuItem> items_;
    gfx::Rect targetRect_;
    std::weak_ptr<View> targetView_;
    MenuControllerArrowDirection arrow_ = MenuControllerArrowDirection::Default;
    bool visible_ = false;
};

}  // namespace ui
