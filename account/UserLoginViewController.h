#pragma once

#include "ui/SettingBaseViewController.h"

#include <string>

// The login page pushed where an action needs a signed-in user. So far only the page with the
// title its opener gives: the platform buttons come with the accounts work.
class UserLoginViewController : public SettingBaseViewController {
public:
    void setBarExit(bool exit) { barExit = exit; }

protected:
    UserLoginViewController() = default;
    friend class ui::ViewController;
};
