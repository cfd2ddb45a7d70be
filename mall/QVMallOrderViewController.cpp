/*
 * Adds a button to the web screen's navigation bar and runs the menu behind it. A tap goes from
 * the button's action to onNavButtonTapped, which shows a PopoverView; the choice comes back to
 * menuChosen as an index. Both closures hold the page weakly, so they do not keep it alive, and a
 * call after it is gone does nothing.
 */
#include "mall/QVMallOrderViewController.h"

#include "account/QVFeedbackPushObject.h"
#include "mall/QVALiTradeHelper.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Event.h"
#include "ui/PopoverView.h"

namespace {

constexpr double kNavButtonSize = 44;
// No entry is marked: a menu closed without a choice reports this.
constexpr std::int64_t kNoChoice = -1;
// Positions in the title and icon lists given to PopoverView::create; reordering the entries there
// means changing these too.
constexpr std::int64_t kFeedbackEntry = 0;
constexpr std::int64_t kCancelAuthorisationEntry = 1;

}  // namespace

void QVMallOrderViewController::viewDidLoad() {
    QVWebViewController::viewDidLoad();
    const std::weak_ptr<QVMallOrderViewController> weak = sharedAs<QVMallOrderViewController>();
    navButton_ = ui::Button::create({0, 0, kNavButtonSize, kNavButtonSize});
    navButton_->setImage(gfx::ImageLibrary::shared().imageNamed("icon_plus_white"), ui::ControlStates::Normal);
    navButton_->addTarget(
        weak,
        ui::Control::Action([weak](ui::Control&, const ui::Event* event) {
            if (const auto self = weak.lock()) self->onNavButtonTapped(event);
        }),
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(navButton_));
    logWithName("商城-订单");
}

void QVMallOrderViewController::onNavButtonTapped(const ui::Event* event) {
    const auto navigation = navigationController();
    // The menu is placed in this view, so the point below has to be in its coordinates. Without a
    // navigation controller the page's own view serves.
    const auto host = navigation ? navigation->view() : view();
    gfx::Point point = navButton_->convertPointToView(navButton_->bounds().center(), host);
    // The first touch replaces the button's centre, which remains the anchor when there is no
    // event or it carries no touches.
    if (event && !event->allTouches().empty()) point = event->allTouches().front()->locationInView(host);
    auto menu = PopoverView::create(point, {"购物反馈", "取消授权"}, {"icon_feedback_access", "icon_user_switch"},
                                    kNoChoice, host);
    const std::weak_ptr<QVMallOrderViewController> weak = sharedAs<QVMallOrderViewController>();
    menu->setSelectRowAtIndex([weak](std::int64_t index) {
        if (const auto self = weak.lock()) self->menuChosen(index);
    });
    menu->show();
}

void QVMallOrderViewController::menuChosen(std::int64_t index) {
    if (index == kFeedbackEntry) {
        QVFeedbackPushObject::performPushAfterRequestWithViewController(sharedAs<ui::ViewController>(), "2");
    } else if (index == kCancelAuthorisationEntry) {
        // Logs out before leaving the page, whose orders belong to that authorisation. Without a
        // navigation controller the logout still happens and the page stays.
        QVALiTradeHelper::logout();
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    }
}
