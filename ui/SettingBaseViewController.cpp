/*
 * Ties the root navigation bar to the coming and going of a setting screen, with two flags to hold
 * this back. The two left-button installers differ only in the virtual method the press calls: one
 * pops the screen, the other dismisses it.
 */
#include "ui/SettingBaseViewController.h"

#include "platform/ui/controller/NavigationController.h"
#include "ui/BaseScreenLinks.h"

void SettingBaseViewController::viewWillAppear(bool animated) {
    BaeScrollViewController::viewWillAppear(animated);
    if (!barExit) barStateHidden(false);
}

void SettingBaseViewController::viewWillDisappear(bool animated) {
    BaeScrollViewController::viewWillDisappear(animated);
    // Either flag is enough to keep the bar as it is here; barExit also skips the showing in
    // viewWillAppear.
    if (!barToHiddenCustom && !barExit) barStateHidden(true);
}

void SettingBaseViewController::barStateHidden(bool hidden) {
    if (const auto root = BaseScreenLinks::rootNAVC()) root->setNavigationBarHidden(hidden, true);
}

void SettingBaseViewController::cancelLeftItemBtn() {
    const std::weak_ptr<SettingBaseViewController> weak = sharedAs<SettingBaseViewController>();
    // The weak capture keeps the button's action from holding the screen alive.
    setLeftNavigationItemBarWithImg(std::nullopt, std::nullopt, [weak] {
        if (const auto self = weak.lock()) self->cancelDidPress();
    }, weak, {0, 0});
}

void SettingBaseViewController::cancelLeftItemDefaultBtn() {
    const std::weak_ptr<SettingBaseViewController> weak = sharedAs<SettingBaseViewController>();
    setLeftNavigationItemBarWithImg(std::nullopt, std::nullopt, [weak] {
        if (const auto self = weak.lock()) self->cancelDidDefaultPress();
    }, weak, {0, 0});
}

void SettingBaseViewController::cancelDidPress() {
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Without a presenting controller the press has no effect.
void SettingBaseViewController::cancelDidDefaultPress() {
    if (presentingViewController()) dismissViewControllerAnimated(true);
}
