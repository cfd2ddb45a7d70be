#pragma once

#include "web/QVWebViewController.h"

#include <cstdint>
#include <memory>

namespace ui {
class Button;
class Event;
}  // namespace ui

// The orders page: the web screen in which the trade kit shows all the user's orders of the
// partner platform. Its right button opens a menu with the shopping feedback and the
// cancelling of the platform authorisation.
class QVMallOrderViewController : public QVWebViewController {
public:
    std::string className() const override { return "QVMallOrderViewController"; }
    void viewDidLoad() override;

    // Opens the menu anchored at the touch of the event.
    void onNavButtonTapped(const ui::Event* event);
    // The menu's choice: 0 shopping feedback, 1 cancel the authorisation; others do nothing.
    void menuChosen(std::int64_t index);

    const std::shared_ptr<ui::Button>& navButton() const { return navButton_; }

protected:
    QVMallOrderViewController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::Button> navButton_;
};
