#include "coins/QVTopUpCenterViewController.h"

void QVTopUpCenterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("充值中心");
}
