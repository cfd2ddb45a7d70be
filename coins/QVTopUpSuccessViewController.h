#pragma once

#include "ui/QVViewController.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Control;
}  // namespace ui

// The page of a finished top-up, shown in its own navigation controller presented modally:
// a picture, "充值成功", "查看充值记录" (the order history, pushed on that stack) and
// "返回充值界面" (closes the whole stack).
class QVTopUpSuccessViewController : public QVViewController {
public:
    static constexpr long kHistoryTag = 1;
    static constexpr long kBackTag = 2;

    std::string className() const override { return "QVTopUpSuccessViewController"; }
    void viewDidLoad() override;
    void setupView();
    void btnAction(ui::Control& button);

    std::shared_ptr<ui::Button> historyButton;
    std::shared_ptr<ui::Button> backButton;

protected:
    QVTopUpSuccessViewController() = default;
    friend class ui::ViewController;
};
