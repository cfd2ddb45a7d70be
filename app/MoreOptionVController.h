#pragma once

#include "ui/BaseViewController.h"

// The root screen of the discovery tab.
class MoreOptionVController : public BaseViewController {
public:
    std::string className() const override { return "MoreOptionVController"; }

protected:
    MoreOptionVController() = default;
    friend class ui::ViewController;
};
