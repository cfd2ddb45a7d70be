#pragma once

#include "ui/SettingBaseViewController.h"

#include <string>

// The team chooser. This form has what the launch screen's choice of the first screen uses:
// the screen, its title and the switch to first-run mode.
class FocusViewController : public SettingBaseViewController {
public:
    std::string className() const override { return "FocusViewController"; }
    void viewDidLoad() override;

    // Switches on first-run mode; called after creation and before the view loads.
    void isPresentToRedrawView();
    bool isFirstOpenApp() const { return isFirstOpenApp_; }

protected:
    FocusViewController() = default;
    friend class ui::ViewController;

private:
    bool isFirstOpenApp_ = false;
};
