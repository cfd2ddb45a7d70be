/*
 * Titles the fans page once QVViewController has loaded its view.
 */
#include "comments/QVUserFansViewController.h"

void QVUserFansViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("粉丝");
}
