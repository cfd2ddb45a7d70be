#pragma once

#include "ui/BaseViewController.h"

// The live-schedule tab's root screen. Its menu button toggles the left drawer, animated.
class RootViewController : public BaseViewController {
public:
    std::string className() const override { return "RootViewController"; }
    void viewDidLoad() override;
    // Toggles the shell's left drawer, animated.
    void menuButtonDidPress();
    // Pops the stack to this screen and opens the page with that index.
    void openAppointViewAtIndex(long index);
    long appointedIndex() const { return appointedIndex_; }

protected:
    RootViewController() = default;
    friend class ui::ViewController;

private:
    long appointedIndex_ = 0;
};
