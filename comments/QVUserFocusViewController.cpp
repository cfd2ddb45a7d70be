/*
 * Gives the list of followed users its title when the view loads.
 */
#include "comments/QVUserFocusViewController.h"

void QVUserFocusViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("关注");
}
