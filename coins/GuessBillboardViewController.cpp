#include "coins/GuessBillboardViewController.h"

void GuessBillboardViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("竞猜排行");
}
