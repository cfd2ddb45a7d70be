#include "follow/FocusViewController.h"

void FocusViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    setTitle("选择您关注的球队");
}

void FocusViewController::isPresentToRedrawView() { isFirstOpenApp_ = true; }
