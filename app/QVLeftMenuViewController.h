#pragma once

#include "ui/BaseViewController.h"

// The side drawer's menu.
class QVLeftMenuViewController : public BaseViewController {
public:
    std::string className() const override { return "QVLeftMenuViewController"; }

protected:
    QVLeftMenuViewController() = default;
    friend class ui::ViewController;
};
