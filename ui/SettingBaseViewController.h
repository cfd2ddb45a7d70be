#pragma once

#include "ui/BaeScrollViewController.h"

// The base of setting-style screens pushed on the root navigation stack (bar normally hidden):
// shows that bar while on top and hides it again when leaving, unless told otherwise.
class SettingBaseViewController : public BaeScrollViewController {
public:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Shows or hides the root navigation controller's bar, animated.
    void barStateHidden(bool hidden);
    // The standard left button popping this screen / dismissing it when presented.
    void cancelLeftItemBtn();
    void cancelLeftItemDefaultBtn();
    // Screens with their own leaving rules override these; the left button calls the override.
    virtual void cancelDidPress();
    virtual void cancelDidDefaultPress();

    // YES leaves the root bar untouched on both occasions.
    bool barExit = false;
    // YES keeps the root bar shown when the screen disappears.
    bool barToHiddenCustom = false;

protected:
    SettingBaseViewController() = default;
    friend class ui::ViewController;
};
