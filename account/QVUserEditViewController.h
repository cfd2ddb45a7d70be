#pragma once

#include "ui/QVViewController.h"

// The signed-in user's profile page, titled "设置". So far the page and whether it was opened
// for a new user (who must choose a nickname first); the profile rows come with the profile
// work.
class QVUserEditViewController : public QVViewController {
public:
    void viewDidLoad() override;

    bool isNewUser = false;

protected:
    QVUserEditViewController() = default;
    friend class ui::ViewController;
};
