/*
 * When its view loads, the screen creates a store sheet, makes itself the sheet's delegate before
 * the load starts, and shows the sheet's view inside its own as a child controller.
 */
#include "core/SystemAppStoreViewController.h"

#include "platform/ui/core/View.h"

void SystemAppStoreViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    storeSheet_ = ui::ViewController::create<svc::StoreProductViewController>();
    storeSheet_->setDelegate(std::static_pointer_cast<svc::StoreProductViewControllerDelegate>(
        sharedAs<SystemAppStoreViewController>()));
    storeSheet_->loadProduct("", nullptr);
    addChildViewController(storeSheet_);
    view()->addSubview(storeSheet_->view());
}

void SystemAppStoreViewController::productViewControllerDidFinish(svc::StoreProductViewController&) {}
