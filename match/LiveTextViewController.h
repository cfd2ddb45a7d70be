#pragma once

#include "platform/ui/controller/ViewController.h"

#include <memory>

class LiveTextHeadV;

// The score-live screen: a white page with the text-live head across its top.
class LiveTextViewController : public ui::ViewController {
public:
    std::string className() const override { return "LiveTextViewController"; }
    void viewDidLoad() override;

    std::shared_ptr<LiveTextHeadV> headView;

protected:
    friend class ui::ViewController;
    LiveTextViewController() = default;
};
