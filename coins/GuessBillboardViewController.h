#pragma once

#include "ui/BaseViewController.h"

#include <string>

// The guess leaderboard. So far its title over an empty page; it keeps what the opener sets.
class GuessBillboardViewController : public BaseViewController {
public:
    void viewDidLoad() override;

    // The page name for the statistics upload.
    std::string statisReferer;

protected:
    GuessBillboardViewController() = default;
    friend class ui::ViewController;
};
