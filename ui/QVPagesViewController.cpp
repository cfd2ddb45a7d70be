#include "ui/QVPagesViewController.h"

#include "ui/QVViewController.h"

void QVPagesViewController::viewDidLoad() {
    ui::PagesController::viewDidLoad();
    qvscreen::setNightMode(*this);
    qvscreen::commonInit(*this);
}
