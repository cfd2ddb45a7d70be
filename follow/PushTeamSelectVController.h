#pragma once

#include "ui/BaseViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ScrollView;
}

// "推送标签": every hot label as a grid of buttons, the pushed ones marked. A view only.
class PushTeamSelectVController : public BaseViewController {
public:
    std::string className() const override { return "PushTeamSelectVController"; }

    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void setupView() override;
    void setupData() override;
    // Lays the label buttons out over the view's width, five to a row on a phone.
    void screatHotLabelsInScrollV();
    void btnEvent();

    const std::shared_ptr<ui::ScrollView>& scrollV() const { return scrollV_; }
    const std::vector<std::string>& dataSelectArr() const { return dataSelectArr_; }

protected:
    PushTeamSelectVController() = default;
    friend class ui::ViewController;

private:
    std::shared_ptr<ui::ScrollView> scrollV_;
    std::vector<std::string> dataAllArr_;
    std::vector<std::string> dataSelectArr_;
};
