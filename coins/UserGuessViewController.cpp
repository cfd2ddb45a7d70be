#include "coins/UserGuessViewController.h"

void UserGuessViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我的竞猜");
}
