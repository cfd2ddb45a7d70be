#pragma once

#include "ui/BaseViewController.h"

// The root screen of the news tab.
class NewslistViewController : public BaseViewController {
public:
    std::string className() const override { return "NewslistViewController"; }
    // Pops the stack to this screen and opens the page with that index.
    void openAppointViewAtIndex(long index);
    long appointedIndex() const { return appointedIndex_; }

protected:
    NewslistViewController() = default;
    friend class ui::ViewController;

private:
    long appointedIndex_ = 0;
};
