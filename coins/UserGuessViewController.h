#pragma once

#include "ui/BaseViewController.h"

#include <string>

// The user's own guesses. So far its title over an empty page; it keeps what the opener sets.
class UserGuessViewController : public BaseViewController {
public:
    void viewDidLoad() override;

    // The navigation buttons are hidden; the bar has a back button; the statistics page name.
    bool hiddenNavBtn = false;
    bool barExit = false;
    std::string statisReferer;

protected:
    UserGuessViewController() = default;
    friend class ui::ViewController;
};
