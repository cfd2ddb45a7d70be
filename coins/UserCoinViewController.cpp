#include "coins/UserCoinViewController.h"

void UserCoinViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    setTitle("我的金币");
}
