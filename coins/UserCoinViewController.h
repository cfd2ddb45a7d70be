#pragma once

#include "ui/SettingBaseViewController.h"

#include <string>

// The user's gold-coin page, titled "我的金币"; an empty page so far.
class UserCoinViewController : public SettingBaseViewController {
public:
    void viewDidLoad() override;

protected:
    UserCoinViewController() = default;
    friend class ui::ViewController;
};
