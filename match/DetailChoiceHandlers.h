#pragma once

#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/alert/AlertView.h"

#include <functional>
#include <utility>

// Answers of the inside page's sheets and alerts by a function of the tapped button's index
// (the cancel button included). The page keeps the answer while its sheet or alert shows.
class DetailSheetAnswer : public ui::ActionSheetDelegate {
public:
    explicit DetailSheetAnswer(std::function<void(ui::ActionSheet&, long)> tapped) : tapped_(std::move(tapped)) {}
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override {
        if (tapped_) tapped_(sheet, index);
    }

private:
    std::function<void(ui::ActionSheet&, long)> tapped_;
};

class DetailAlertAnswer : public ui::AlertViewDelegate {
public:
    explicit DetailAlertAnswer(std::function<void(long)> tapped) : tapped_(std::move(tapped)) {}
    void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override {
        if (tapped_) tapped_(index);
    }

private:
    std::function<void(long)> tapped_;
};
