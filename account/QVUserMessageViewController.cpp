#include "account/QVUserMessageViewController.h"

void QVUserMessageViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("消息");
}
