#pragma once

#include "ui/BaseViewController.h"

#include <string>

// The coin top-up centre. So far its title over an empty page.
class QVTopUpCenterViewController : public BaseViewController {
public:
    void viewDidLoad() override;


protected:
    QVTopUpCenterViewController() = default;
    friend class ui::ViewController;
};
