#pragma once

#include "ui/BaseViewController.h"

#include <string>

// The forum's web site ("论坛"). Only the page address it is opened with exists so far.
class LunTangVController : public BaseViewController {
public:
    std::string className() const override { return "LunTangVController"; }
    void viewDidLoad() override;

    // The forum page to show.
    std::string url;

protected:
    LunTangVController() = default;
    friend class ui::ViewController;
};
