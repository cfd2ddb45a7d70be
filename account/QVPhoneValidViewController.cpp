#include "account/QVPhoneValidViewController.h"

void QVPhoneValidViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("手机验证");
}
