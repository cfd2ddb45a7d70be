#pragma once

#include "platform/services/StoreProductViewController.h"
#include "platform/ui/controller/ViewController.h"

#include <memory>

// A screen that embeds a store sheet as a child (loading the empty item id).
class SystemAppStoreViewController : public ui::ViewController, public svc::StoreProductViewControllerDelegate {
public:
    void viewDidLoad() override;
    // Does nothing.
    void productViewControllerDidFinish(svc::StoreProductViewController& storeSheet) override;

    const std::shared_ptr<svc::StoreProductViewController>& storeProductViewController() const { return storeSheet_; }
    void setStoreProductViewController(std::shared_ptr<svc::StoreProductViewController> sheet) {
        storeSheet_ = std::move(sheet);
    }

protected:
    SystemAppStoreViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<svc::StoreProductViewController> storeSheet_;
};
