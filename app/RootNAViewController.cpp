#include "app/RootNAViewController.h"

std::shared_ptr<RootNAViewController> RootNAViewController::create(const std::shared_ptr<ui::ViewController>& root) {
    auto controller = ui::ViewController::create<RootNAViewController>();
    if (root) controller->setViewControllers({root});
    controller->setNavigationBarHidden(true);
    return controller;
}
