/*
 * Builds an expanding menu whose item count and images come from a delegate, and passes taps and
 * expand or collapse events back to it. The object sits between the two: it is the menu's own
 * delegate and asks its delegate's responds() before each call. Item taps travel through button
 * tags, which carry the index. Both the delegate and the shown menu are held weakly, so either may
 * disappear first.
 */
#include "match/KRTBubbleMenuButton.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"

using DelegateOp = KRTBubbleMenuButtonDelegate::Op;

std::shared_ptr<KRTBubbleMenuButton> KRTBubbleMenuButton::initWithFrame(const gfx::Rect& frame,
                                                                       ui::BubbleMenuDirection direction) {
    auto menu = std::make_shared<KRTBubbleMenuButton>();
    menu->frame = frame;
    menu->direction = direction;
    return menu;
}

void KRTBubbleMenuButton::showInView(const std::shared_ptr<ui::View>& view,
                                     const std::function<void(const std::shared_ptr<ui::BubbleMenuView>&)>& block) {
    if (!view) return;
    auto& images = gfx::ImageLibrary::shared();
    // Placed at the origin because it sits inside the menu, which carries the frame. With
    // interaction off, the button takes no touches itself.
    auto home = ui::Button::create(gfx::Rect{{0, 0}, frame.size});
    home->setUserInteractionEnabled(false);
    home->setImage(images.imageNamed("barrage_pop_normal"), ui::ControlStates::Normal);
    home->setImage(images.imageNamed("barrage_pop_press"), ui::ControlStates::Highlighted);

    auto menu = ui::BubbleMenuView::create(frame, home);
    menu->direction = direction;
    menu->collapseAfterSelection = false;
    // shared_from_this() throws unless a shared_ptr owns this object, so create it through
    // initWithFrame.
    menu->delegate = std::static_pointer_cast<ui::BubbleMenuViewDelegate>(shared_from_this());

    const auto told = delegate.lock();
    // Count and images are read once, here, so the delegate must be set beforehand. Without one
    // the count is 0 and the loop never runs, which is why told needs no check inside it.
    const long count = told && told->responds(DelegateOp::NumberOfItems) ? told->numberOfItemsInKRTBubbleMenuButton(*this) : 0;
    std::vector<std::shared_ptr<ui::View>> items;
    const std::weak_ptr<KRTBubbleMenuButton> weakSelf = weak_from_this();
    for (long index = 0; index < count; ++index) {
        auto item = ui::Button::create(gfx::Rect{0, 0, kItemSide, kItemSide});
        if (told->responds(DelegateOp::ImageNameForButtonAtIndex)) {
            item->setImage(images.imageNamed(told->KRTBubbleMenuButtonImageNameForButtonAtIndex(*this, index)),
                           ui::ControlStates::Normal);
        }
        // Index 2 becomes tag 12, and itemTapped subtracts the base to get 2 back.
        item->setTag(kItemTagBase + index);
        item->addTarget(weakSelf, [weakSelf](ui::Control& control) {
            if (const auto self = weakSelf.lock()) self->itemTapped(control.tag());
        }, ui::ControlEvent::TouchUpInside);
        items.push_back(item);
    }
    menu->addButtons(items);
    view->addSubview(menu);
    buttonView = menu;
    // Runs last, when buttonView is already set, so the block may call dismissButtons().
    if (block) block(menu);
}

void KRTBubbleMenuButton::dismissButtons() {
    if (const auto menu = buttonView.lock()) menu->dismissButtons();
}

// Looks the delegate up at tap time, so one replaced after the menu was shown receives the tap.
void KRTBubbleMenuButton::itemTapped(long tag) {
    const auto told = delegate.lock();
    if (told && told->responds(DelegateOp::DidSelectedButtonWithIndex)) {
        told->KRTBubbleMenuButtonDidSelectedButtonWithIndex(*this, tag - kItemTagBase);
    }
}

void KRTBubbleMenuButton::bubbleMenuButtonWillExpand(ui::BubbleMenuView& menu) {
    const auto told = delegate.lock();
    if (told && told->responds(DelegateOp::WillExpand)) told->bubbleMenuButtonWillExpand(menu);
}

void KRTBubbleMenuButton::bubbleMenuButtonWillCollapse(ui::BubbleMenuView& menu) {
    const auto told = delegate.lock();
    if (told && told->responds(DelegateOp::WillCollapse)) told->bubbleMenuButtonWillCollapse(menu);
}
