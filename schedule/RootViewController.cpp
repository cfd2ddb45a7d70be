#include "schedule/RootViewController.h"

#include "app/AppDelegate.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"

void RootViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const std::weak_ptr<RootViewController> weak = sharedAs<RootViewController>();
    setLeftNavigationItemBarWithImg("navc_menu", "navc_menu", [weak] {
        if (const auto self = weak.lock()) self->menuButtonDidPress();
    }, weak, {});
}

void RootViewController::menuButtonDidPress() {
    const auto shell = AppDelegate::shareAppDelegate();
    if (shell && shell->menuController) shell->menuController->toggleDrawerSide(ui::DrawerSide::Left, true);
}

void RootViewController::openAppointViewAtIndex(long index) {
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
    appointedIndex_ = index;
}
