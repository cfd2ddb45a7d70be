#pragma once

#include "ui/BaseViewController.h"

// The root screen of the data tab (match statistics and league tables).
class IntergralRankingVC : public BaseViewController {
public:
    std::string className() const override { return "IntergralRankingVC"; }

protected:
    IntergralRankingVC() = default;
    friend class ui::ViewController;
};
