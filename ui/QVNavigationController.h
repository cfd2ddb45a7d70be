#pragma once

#include "platform/ui/controller/NavigationController.h"
#include "ui/PureImageBackItem.h"

#include <memory>

// A plain navigation controller of the newer screens; it adds nothing to the platform's one.
class QVNavigationController : public ui::NavigationController {
public:
    static std::shared_ptr<QVNavigationController> create(const std::shared_ptr<ui::ViewController>& root = nullptr) {
        loadPureImageBackItem();
        auto nav = ui::ViewController::create<QVNavigationController>();
        if (root) nav->setViewControllers({root}, false);
        return nav;
    }

protected:
    QVNavigationController() = default;
    friend class ui::ViewController;
};
