#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class PopupMenu;
class View;

// Told when a popup menu has gone from the screen.
class PopupMenuDelegate {
public:
    virtual ~PopupMenuDelegate() = default;
    virtual void popupMenuDidDisappear(PopupMenu& /*menu*/) {}
};

// One titled entry of a popup menu and what it runs.
struct PopupMenuItem {
    std::string title;
    std::function<void()> action;
};

// A horizontal row of titled items shown in a view, pointing at a rectangle there. One popup
// menu shows at a time: showing one dismisses the one before. Choosing an item runs its action
// first, then fades the menu out; the delegate hears the disappearance once the fade is over
// (at once for a dismissal without animation). The program draws the shown menu as its edit
// menu (OverlayPresenter).
class PopupMenu : public std::enable_shared_from_this<PopupMenu> {
public:
    static constexpr double kFadeDuration = 0.2;

    static std::shared_ptr<PopupMenu> create(std::vector<PopupMenuItem> items);
    // The menu on screen, none when no popup menu shows.
    static std::shared_ptr<PopupMenu> shownMenu();

    const std::vector<PopupMenuItem>& items() const { return items_; }
    std::vector<std::string> titles() const;
    std::shared_ptr<PopupMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopupMenuDelegate> delegate) { delegate_ = std::move(delegate); }

    void showInView(const std::shared_ptr<View>& view, const gfx::Rect& targetRect);
    bool isVisible() const { return visible_; }
    std::shared_ptr<View> targetView() const { return view_.lock(); }
    const gfx::Rect& targetRect() const { return targetRect_; }
    void dismiss(bool animated);

    // What a tap on an item does; false when hidden or not found.
    bool chooseItemAtIndex(std::size_t index);
    bool chooseItemWithTitle(const std::string& title);

private:
    PopupMenu() = default;
    void disappear();

    std::vector<PopupMenuItem> items_;
    std::weak_ptr<PopupMenuDelegate> delegate_;
    std::weak_ptr<View> view_;
    gfx::Rect targetRect_;
    bool visible_ = false;
};

}  // namespace ui
