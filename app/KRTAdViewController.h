#pragma once

#include "platform/ui/controller/ViewController.h"

#include <cstdint>

// The launch screen. It shows the launch picture and, kShowSeconds later, ends: over the
// window (shouldRemove) it takes its view away, otherwise it makes the root navigation stack
// the window's root. Either way it then posts "kKRTDidDismissAdViewController", once.
class KRTAdViewController : public ui::ViewController {
public:
    static constexpr double kShowSeconds = 2;

    std::string className() const override { return "KRTAdViewController"; }
    void viewDidLoad() override;

    // Laid over the window on a return to the foreground instead of being its root.
    bool shouldRemove = false;
    // Starts the screen's countdown (at the first appearance for the window's root).
    void showOrRequestStartUpScreen();
    bool hasEnded() const { return ended_; }

protected:
    KRTAdViewController() = default;
    friend class ui::ViewController;
    void viewDidAppear(bool animated) override;

private:
    void endScreen();
    bool started_ = false;
    bool ended_ = false;
};
