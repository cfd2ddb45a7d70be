/*
 * Opens and closes a row of button views around a home button. A tap on the home button, or a
 * touch released inside a control of the row, leads to showButtons or dismissButtons, which flip
 * collapsed_ and then animate the centres between the middle of the menu and the places openCentre
 * works out. collapsed_ ties it together: it stops repeated calls, decides whether added buttons
 * start hidden and limits hit testing to the home area while closed. The delegate gets the Will
 * messages before the flag flips and the Did messages from the animation completions.
 */
#include "platform/ui/controls/BubbleMenuView.h"

#include "platform/ui/controls/Control.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

namespace ui {

std::shared_ptr<BubbleMenuView> BubbleMenuView::create(const gfx::Rect& frame, std::shared_ptr<View> homeButtonView) {
    auto menu = make<BubbleMenuView>(frame);
    if (homeButtonView) {
        // The home view's own frame is replaced, since it has to cover the menu exactly, in the
        // menu's coordinates.
        homeButtonView->setFrame({{0, 0}, frame.size});
        menu->addSubview(homeButtonView);
    }
    menu->homeButtonView_ = std::move(homeButtonView);
    // The closure must hold the menu weakly: the menu owns the recognizer, so a strong pointer
    // here would form a cycle.
    const std::weak_ptr<BubbleMenuView> weakMenu = menu;
    menu->homeTap_ = TapGestureRecognizer::create(weakMenu, [weakMenu](GestureRecognizer& tap) {
        const auto self = weakMenu.lock();
        if (!self) return;
        // Only a tap on the home button opens or closes; the buttons answer their own taps.
        const gfx::Point at = tap.locationInView(self);
        // pointInside also accepts points on open buttons, so a tap inside the menu is not
        // necessarily on the home button.
        if (gfx::Rect{{0, 0}, self->bounds().size}.contains(at)) self->homeTapped();
    });
    menu->addGestureRecognizer(menu->homeTap_);
    return menu;
}

void BubbleMenuView::addButtons(const std::vector<std::shared_ptr<View>>& buttons) {
    const std::weak_ptr<BubbleMenuView> weakSelf = sharedAs<BubbleMenuView>();
    for (const auto& button : buttons) {
        if (!button) continue;
        button->setCenter({bounds().size.width / 2, bounds().size.height / 2});
        button->setHidden(collapsed_);
        // A plain view joins the row as well, but only a Control gets the target that leads to
        // buttonTapped.
        if (const auto control = std::dynamic_pointer_cast<Control>(button)) {
            control->addTarget(weakSelf, [weakSelf] {
                if (const auto self = weakSelf.lock()) self->buttonTapped();
            }, ControlEvent::TouchUpInside);
        }
        // Under the home button, which they come out from.
        if (homeButtonView_) {
            insertSubviewBelowSubview(button, homeButtonView_);
        } else {
            addSubview(button);
        }
        buttons_.push_back(button);
    }
    // Buttons added to an open menu go to their places at once, without animation.
    if (!collapsed_) {
        for (std::size_t index = 0; index < buttons_.size(); ++index) buttons_[index]->setCenter(openCentre(index));
    }
}

// Adds up the distance from the menu's middle to the button's middle. With a home button 50 high,
// spacing 20, buttons 40 high and direction Up, button 0 is 25 + 20 + 20 = 65 away, at y = 25 - 65
// = -40; button 1 is 60 further, at y = -100.
gfx::Point BubbleMenuView::openCentre(std::size_t index) const {
    const gfx::Size home = bounds().size;
    const gfx::Point centre{home.width / 2, home.height / 2};
    const gfx::Size button = buttons_[index]->bounds().size;
    double along = 0;
    const bool vertical = direction == BubbleMenuDirection::Up || direction == BubbleMenuDirection::Down;
    along = (vertical ? home.height : home.width) / 2 + buttonSpacing;
    for (std::size_t before = 0; before < index; ++before) {
        const gfx::Size size = buttons_[before]->bounds().size;
        along += (vertical ? size.height : size.width) + buttonSpacing;
    }
    along += (vertical ? button.height : button.width) / 2;
    switch (direction) {
        case BubbleMenuDirection::Up:
            return {centre.x, centre.y - along};
        case BubbleMenuDirection::Down:
            return {centre.x, centre.y + along};
        case BubbleMenuDirection::Left:
            return {centre.x - along, centre.y};
        case BubbleMenuDirection::Right:
            return {centre.x + along, centre.y};
    }
    return centre;
}

void BubbleMenuView::tell(BubbleMenuViewDelegate::Op op) {
    const auto told = delegate.lock();
    if (!told || !told->responds(op)) return;
    switch (op) {
        case BubbleMenuViewDelegate::Op::WillExpand:
            told->bubbleMenuButtonWillExpand(*this);
            break;
        case BubbleMenuViewDelegate::Op::DidExpand:
            told->bubbleMenuButtonDidExpand(*this);
            break;
        case BubbleMenuViewDelegate::Op::WillCollapse:
            told->bubbleMenuButtonWillCollapse(*this);
            break;
        case BubbleMenuViewDelegate::Op::DidCollapse:
            told->bubbleMenuButtonDidCollapse(*this);
            break;
    }
}

void BubbleMenuView::showButtons() {
    if (!collapsed_) return;
    // Sent before the flag changes, so the delegate still sees isCollapsed() as true here.
    tell(BubbleMenuViewDelegate::Op::WillExpand);
    collapsed_ = false;
    if (const auto home = std::dynamic_pointer_cast<Control>(homeButtonView_)) home->setHighlighted(true);
    // Shown before the animation starts, so that the buttons are visible on their way out.
    for (const auto& button : buttons_) button->setHidden(false);
    const std::weak_ptr<BubbleMenuView> weakSelf = sharedAs<BubbleMenuView>();
    animateWithDuration(
        animationDuration,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            for (std::size_t index = 0; index < self->buttons_.size(); ++index) {
                self->buttons_[index]->setCenter(self->openCentre(index));
            }
        },
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) self->tell(BubbleMenuViewDelegate::Op::DidExpand);
        });
}

void BubbleMenuView::dismissButtons() {
    if (collapsed_) return;
    tell(BubbleMenuViewDelegate::Op::WillCollapse);
    // Set before the animation, so pointInside stops accepting points on the buttons while they
    // are still moving home.
    collapsed_ = true;
    if (const auto home = std::dynamic_pointer_cast<Control>(homeButtonView_)) home->setHighlighted(false);
    const std::weak_ptr<BubbleMenuView> weakSelf = sharedAs<BubbleMenuView>();
    animateWithDuration(
        animationDuration,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            const gfx::Point home{self->bounds().size.width / 2, self->bounds().size.height / 2};
            for (const auto& button : self->buttons_) button->setCenter(home);
        },
        [weakSelf](bool) {
            const auto self = weakSelf.lock();
            // If the menu was opened again during the animation, hiding the buttons now would
            // empty an open menu, so nothing is hidden or reported.
            if (!self || !self->collapsed_) return;
            for (const auto& button : self->buttons_) button->setHidden(true);
            self->tell(BubbleMenuViewDelegate::Op::DidCollapse);
        });
}

void BubbleMenuView::homeTapped() {
    if (collapsed_) {
        showButtons();
    } else {
        dismissButtons();
    }
}

void BubbleMenuView::buttonTapped() {
    if (collapseAfterSelection) dismissButtons();
}

// Open buttons lie outside the menu's bounds, where the base test alone would refuse their
// touches. Their frames are already in the menu's coordinates, so the point needs no conversion.
// The gaps between buttons stay outside.
bool BubbleMenuView::pointInside(gfx::Point point, const Event* event) const {
    if (View::pointInside(point, event)) return true;
    if (collapsed_) return false;
    // Open, the menu reaches as far as its buttons.
    for (const auto& button : buttons_) {
        if (button->frame().contains(point)) return true;
    }
    return false;
}

}  // namespace ui
