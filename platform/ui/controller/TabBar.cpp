/*
 * Builds one button per item and keeps the two lists in the same order, so an index means the same
 * in items_, in buttons_ and in the call to the selection handler. A tap only reports its index;
 * the selection moves when setSelectedIndex is called, which does not call the handler. Button
 * frames wait for layoutSubviews, while title colours are applied on both selection and layout.
 */
#include "platform/ui/controller/TabBar.h"

#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/controls/Button.h"

namespace ui {

namespace {

// Item titles as the platform draws them: grey while not selected, the selected tint (the
// platform's blue by default) while selected.
void applyItemTitleColours(const std::vector<std::shared_ptr<Control>>& buttons, const std::optional<gfx::Color>& tint) {
    const gfx::Color normal = gfx::Color::rgb255(146, 146, 146);
    const gfx::Color selected = tint.value_or(gfx::Color::rgb255(0, 122, 255));
    for (const auto& control : buttons) {
        const auto button = std::dynamic_pointer_cast<Button>(control);
        if (!button) continue;
        // Set only on a change: a set colour asks for a fresh drawing.
        if (button->titleColorForState(ControlStates::Normal) != normal) button->setTitleColor(normal, ControlStates::Normal);
        if (button->titleColorForState(ControlStates::Selected) != selected) {
            button->setTitleColor(selected, ControlStates::Selected);
        }
    }
}

}  // namespace

void TabBar::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
}

// No colour brings back the same default grey that initWithFrame sets.
void TabBar::setBarTintColor(std::optional<gfx::Color> color) {
    barTintColor_ = color;
    setBackgroundColor(color.value_or(gfx::Color::rgb255(247, 247, 247)));
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    // The old buttons must leave the view before the list is cleared, or they would remain as
    // subviews under the new ones.
    for (const auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    items_ = std::move(items);
    // The bar owns the buttons and they own these closures, so a strong capture would form a
    // cycle.
    std::weak_ptr<TabBar> weak = sharedAs<TabBar>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = Button::create(ButtonType::Custom);
        const auto& item = items_[i];
        // Item values are copied to the button here; a later change to an item shows only after
        // setItems runs again.
        if (item->title()) button->setTitle(*item->title(), ControlStates::Normal);
        if (!item->image().isNull()) button->setImage(item->image(), ControlStates::Normal);
        if (!item->selectedImage().isNull()) button->setImage(item->selectedImage(), ControlStates::Selected);
        button->setEnabled(item->isEnabled());
        const long index = static_cast<long>(i);
        button->addTarget(std::function<void()>([weak, index] {
                              auto self = weak.lock();
                              // The handler is read at the time of the tap, so it can be set or
                              // replaced after the items.
                              if (self && self->onSelect_) self->onSelect_(index);
                          }),
                          ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    // A selection past the new end is dropped: index 3 with two items becomes -1. An index still
    // in range stays, even if another item is now there.
    if (selected_ >= static_cast<long>(items_.size())) selected_ = -1;
    setSelectedIndex(selected_);
    // Laid out when next drawn: a bar made before it is shown measures no titles yet.
    setNeedsLayout();
}

std::shared_ptr<TabBarItem> TabBar::selectedItem() const {
    if (selected_ < 0 || selected_ >= static_cast<long>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(selected_)];
}

// The index is not checked: one that matches no button, such as -1, deselects them all, and
// selectedItem() then gives null.
void TabBar::setSelectedIndex(long index) {
    selected_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(static_cast<long>(i) == index);
    applyItemTitleColours(buttons_, selectedImageTintColor_);
}

std::shared_ptr<Control> TabBar::itemButton(long index) const {
    if (index < 0 || index >= static_cast<long>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void TabBar::layoutSubviews() {
    View::layoutSubviews();
    // Also keeps the division below from using zero. Four buttons in a 320 point bar are 80 wide,
    // at 0, 80, 160 and 240.
    if (buttons_.empty()) return;
    const gfx::Rect b = bounds();
    const double w = b.width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.height()});
    // The selected tint may have changed since the last selection.
    applyItemTitleColours(buttons_, selectedImageTintColor_);
}

}  // namespace ui
