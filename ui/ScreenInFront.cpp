/*
 * Judges by the controller's appearance state and its chain of parents; the walk is needed because
 * a screen presented by a container covers the children too.
 */
#include "ui/ScreenInFront.h"

#include "platform/ui/controller/ViewController.h"

bool isOnTopAndVisible(const ui::ViewController& controller) {
    using Appearance = ui::ViewController::Appearance;
    const auto appearance = controller.appearance();
    if (appearance != Appearance::Appeared && appearance != Appearance::Appearing) return false;
    if (controller.presentedViewController()) return false;
    for (auto parent = controller.parentViewController(); parent; parent = parent->parentViewController()) {
        if (parent->presentedViewController()) return false;
    }
    return true;
}
