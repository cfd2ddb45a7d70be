/*
 * Keeps track of the one popup menu on screen through a shared weak slot. Showing a menu dismisses
 * the previous one and takes the slot; choosing an item runs its action and then dismisses. A
 * dismissal frees the slot at once, and disappear() tells the delegate directly or after the fade.
 */
#include "platform/ui/alert/PopupMenu.h"

#include "platform/foundation/RunLoop.h"

namespace ui {

namespace {

// The menu on screen; weak, so a menu nobody holds any more is gone from the screen too.
std::weak_ptr<PopupMenu>& shownSlot() {
    static std::weak_ptr<PopupMenu> shown;
    return shown;
}

}  // namespace

std::shared_ptr<PopupMenu> PopupMenu::create(std::vector<PopupMenuItem> items) {
    std::shared_ptr<PopupMenu> menu(new PopupMenu());
    menu->items_ = std::move(items);
    return menu;
}

std::shared_ptr<PopupMenu> PopupMenu::shownMenu() {
    auto shown = shownSlot().lock();
    return shown && shown->visible_ ? shown : nullptr;
}

std::vector<std::string> PopupMenu::titles() const {
    std::vector<std::string> titles;
    titles.reserve(items_.size());
    for (const auto& item : items_) titles.push_back(item.title);
    return titles;
}

void PopupMenu::showInView(const std::shared_ptr<View>& view, const gfx::Rect& targetRect) {
    if (!view || items_.empty()) return;
    // Dismissed without a fade, so the previous menu's delegate hears of it before this menu takes
    // the slot.
    if (const auto before = shownMenu(); before && before.get() != this) before->dismiss(false);
    view_ = view;
    targetRect_ = targetRect;
    visible_ = true;
    shownSlot() = weak_from_this();
}

void PopupMenu::dismiss(bool animated) {
    if (!visible_) return;
    // Cleared first, so a second dismissal, even one during the fade, returns above and doesn't
    // notify again.
    visible_ = false;
    if (shownSlot().lock().get() == this) shownSlot().reset();
    if (!animated) {
        disappear();
        return;
    }
    // A menu released during the fade is not kept alive for it, and its delegate then hears
    // nothing.
    const std::weak_ptr<PopupMenu> weak = weak_from_this();
    fnd::RunLoop::main().postAfter(kFadeDuration, [weak] {
        if (const auto self = weak.lock()) self->disappear();
    });
}

void PopupMenu::disappear() {
    if (const auto listener = delegate()) listener->popupMenuDidDisappear(*this);
}

bool PopupMenu::chooseItemAtIndex(std::size_t index) {
    if (!visible_ || index >= items_.size()) return false;
    const auto keep = shared_from_this();  // the action may drop the last other holder
    const auto action = items_[index].action;
    if (action) action();
    // Does nothing if the action has already dismissed this menu, for instance by showing another
    // one.
    dismiss(true);
    return true;
}

bool PopupMenu::chooseItemWithTitle(const std::string& title) {
    for (std::size_t index = 0; index < items_.size(); ++index)
        if (items_[index].title == title) return chooseItemAtIndex(index);
    return false;
}

}  // namespace ui
