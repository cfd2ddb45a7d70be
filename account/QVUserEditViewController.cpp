#include "account/QVUserEditViewController.h"

void QVUserEditViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("设置");
}
